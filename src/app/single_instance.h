// One widget per user and settings directory: the first start holds a lock and listens on a local
// socket; a later start asks it to show itself and steps aside.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace zelora {

// Where the lock and the socket of one settings directory live: the user's private runtime
// directory, under a name derived from the user and the cleaned absolute path of the directory.
// Without such a directory both are empty and `problem` says why.
struct InstancePaths
{
    QString lockFile;
    QString socket;
    QString problem;
};
InstancePaths instancePathsFor(const QString &settingsDirectory);

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        // This process runs the widget.
        Ours,
        // Another widget runs for the directory and has been asked to show itself.
        HandedOver,
        // Another widget holds the directory but its socket never accepted the request.
        NoAnswer,
    };

    explicit SingleInstance(const QString &settingsDirectory);
    ~SingleInstance() override;

    // Takes the directory for this process or hands over to the widget that holds it. Writes
    // nothing unless the directory turns out to be ours.
    Claim claim();

signals:
    // Another start for the same directory asked this widget to show itself.
    void showRequested();

private:
    bool listen();
    bool askHolderToShow();
    void serve(QLocalSocket *client);

    InstancePaths m_paths;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

// Shows the window again: restored if minimized, shown if hidden, raised, and activated where the
// window system allows it.
void bringBack(QWidget &window);

} // namespace zelora
