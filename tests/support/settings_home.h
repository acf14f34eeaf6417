// A private settings home for one test: where the widget keeps Zelora.cfg, named in this one place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zelora::test {

class SettingsHome
{
public:
    SettingsHome();

    bool isValid() const { return m_root.isValid(); }
    // What XDG_CONFIG_HOME points at.
    QString configHome() const { return m_root.path(); }
    // The widget's own folder in it, where its settings model is opened; the model makes it.
    QString directory() const;
    // The settings file.
    QString file() const;

    // The file's bytes; empty while there is none.
    QByteArray bytes() const;
    bool exists() const;
    // Writes the whole file, as a user or an older version left it.
    void write(const QByteArray &bytes) const;

private:
    QTemporaryDir m_root;
};

} // namespace zelora::test
