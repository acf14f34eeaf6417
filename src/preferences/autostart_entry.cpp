#include "preferences/autostart_entry.h"

#include "settings/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// An Exec argument in double quotes: inside them ", `, $ and \ take a backslash. % is the field
// code character and doubles. The value as a whole is then a string value, whose own escapes
// double every backslash once more.
QString quotedExecArgument(const QString &argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted.replace(u"\\"_s, u"\\\\"_s);
}

} // namespace

QString autostartProgramRefusal(const QString &program)
{
    if (program.isEmpty() || !program.isValidUtf16()
        || program.contains(QChar::ReplacementCharacter))
        return u"programın yolu geçerli UTF-8 değil"_s;
    for (const QChar c : program) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f))
            return u"programın yolunda denetim karakteri var"_s;
    }
    return {};
}

QString autostartFilePath(const QString &applicationId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/autostart/"_s + applicationId + u".desktop"_s;
}

QByteArray autostartEntry(const QString &program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zelora\n"
           "Comment=Euro, US dollar and gold prices in Turkish lira\n"
           "Comment[tr]=Euro, Amerikan dolar\xc4\xb1 ve alt\xc4\xb1n\xc4\xb1n T\xc3\xbcrk "
           "liras\xc4\xb1 "
           "fiyatlar\xc4\xb1\n"
           "Exec="
        + quotedExecArgument(program).toUtf8()
        + "\n"
          "Icon=zelora\n"
          "Terminal=false\n";
}

bool writeAutostartEntry(const QString &path, const QString &program, QString *error)
{
    if (const QString refusal = autostartProgramRefusal(program); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Not QSaveFile: its buffered write meets a full disk only in commit(), and the empty file
    // was renamed into place while the box showed ticked.
    *error = writeFileAtomically(path, autostartEntry(program));
    return error->isEmpty();
}

bool removeAutostartEntry(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace zelora
