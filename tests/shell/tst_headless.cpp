#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// corvane-monitor --headless as a process, watching corvane-sim over loopback TCP: the
// welds reach the data log, and a stop by signal saves the configurations file.
class TestHeadless : public QObject
{
    Q_OBJECT

private:
    static constexpr int kWelds = 6;

    // Starts corvane-monitor --headless with the given further arguments; a data folder
    // named by the environment stands in for --data-dir.
    static bool startMonitor(QProcess &monitor, const QTemporaryDir &folder,
                             const QStringList &arguments, const QString &dataFolder = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CORVANE_DATA_DIR"));
        // Keep the machine's own settings store out of the run.
        env.insert(QStringLiteral("CORVANE_SETTINGS_FILE"), folder.filePath("settings.ini"));
        if (!dataFolder.isEmpty())
            env.insert(QStringLiteral("CORVANE_DATA_DIR"), dataFolder);
        monitor.setProcessEnvironment(env);
        monitor.start(QStringLiteral(CORVANE_MONITOR_EXE), QStringList{"--headless"} + arguments);
        return monitor.waitForStarted(5000);
    }

    // Waits until the monitor reports on standard error that it watches no configuration;
    // what it wrote there, which the caller checks for the report.
    static QByteArray watchingNothing(QProcess &monitor)
    {
        QByteArray errors;
        static_cast<void>(QTest::qWaitFor(
            [&] { return (errors += monitor.readAllStandardError()).contains("watching 0"); },
            10000));
        return errors;
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList lines(const QString &path)
    {
        return QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    static QStringList datedCopies(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral("corvane-monitor.cfg_*")}, QDir::Files);
    }

    // Starts corvane-sim on a free loopback port; returns the port, 0 on failure.
    static quint16 startSimulator(QProcess &sim)
    {
        sim.start(
            QStringLiteral(CORVANE_SIM_EXE),
            {"--tcp", "0", "--count", QString::number(kWelds), "--interval", "40", "--seed", "7"});
        if (!sim.waitForStarted(5000))
            return 0;
        const QRegularExpression announced(QStringLiteral("^tcp 127\\.0\\.0\\.1:(\\d+)\\s*$"));
        for (int tries = 0; tries < 50 && !sim.canReadLine(); ++tries)
            sim.waitForReadyRead(100);
        const QRegularExpressionMatch match = announced.match(QString::fromUtf8(sim.readLine()));
        return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    }

private slots:
    void logsEveryWeldAndSavesOnSigterm()
    {
        QTemporaryDir folder;
        QProcess sim;
        const quint16 port = startSimulator(sim);
        QVERIFY2(port != 0, "corvane-sim announced no port");

        const QString dataLog = folder.filePath(QStringLiteral("press 1.txt"));
        const QString configurations = folder.filePath(QStringLiteral("corvane-monitor.cfg"));
        // Written by hand, with line breaks and indentation: the saved file is the
        // monitor's own compact form, so the save at exit leaves a dated copy.
        const QString handWritten =
            QStringLiteral("<Configurations>\n"
                           "  <Configuration>\n"
                           "    <Equipment Name=\"Press 1\" Settings=\"IP:127.0.0.1:%1\"/>\n"
                           "    <DataLogging Enable=\"1\" File=\"%2\"/>\n"
                           "  </Configuration>\n"
                           "</Configurations>")
                .arg(port)
                .arg(dataLog);
        writeFile(configurations, handWritten.toUtf8());

        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--data-dir", folder.path(), "--verbose"}));
        // A failed check must not leave the monitor or the simulator running.
        const auto cleanUp = qScopeGuard([&] {
            monitor.kill();
            monitor.waitForFinished(5000);
            sim.kill();
            sim.waitForFinished(5000);
        });

        // The header line and one line per weld.
        QTRY_COMPARE_WITH_TIMEOUT(lines(dataLog).size(), kWelds + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 10000);
        QCOMPARE(sim.exitCode(), 0);
        const QStringList logged = lines(dataLog);
        for (const QString &line : logged.mid(1))
            QCOMPARE(line.count(u'\t'), logged.first().count(u'\t'));
        QVERIFY(datedCopies(folder.path()).isEmpty());

        monitor.terminate(); // SIGTERM
        QVERIFY(monitor.waitForFinished(10000));
        const QString errors = QString::fromUtf8(monitor.readAllStandardError());
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(monitor.exitCode() == 0, qPrintable(errors));

        const QStringList printed =
            QString::fromUtf8(monitor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), kWelds);
        for (const QString &line : printed)
            QVERIFY2(line.startsWith(QLatin1String("Press 1: cycle ")), qPrintable(line));

        const QByteArray saved = readAll(configurations);
        QVERIFY(!saved.contains('\n'));
        QVERIFY2(saved.contains(QStringLiteral("Settings=\"IP:127.0.0.1:%1\"").arg(port).toUtf8()),
                 saved.constData());
        const QStringList copies = datedCopies(folder.path());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readAll(folder.filePath(copies.first())), saved);
        // Nothing in the folder but what the run is meant to leave there.
        const QString errorLog = folder.filePath(QStringLiteral("corvane-monitor.errors.log"));
        QVERIFY2(!QFile::exists(errorLog), readAll(errorLog).constData());
    }

    void firstRunWithoutWindowStopsOnSigint()
    {
        QTemporaryDir folder;
        const QString dataFolder = folder.filePath(QStringLiteral("new/Corvane"));
        const QString configurations = QDir(dataFolder).filePath("corvane-monitor.cfg");
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {}, dataFolder));
        // The data folder is made and the empty configurations file left in it.
        QVERIFY(watchingNothing(monitor).contains("watching 0"));
        QVERIFY(QFile::exists(configurations));

        ::kill(pid_t(monitor.processId()), SIGINT);
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        QCOMPARE(readAll(configurations), QByteArray("<Configurations/>"));
        QCOMPARE(datedCopies(dataFolder).size(), 1);
    }

    // A file that cannot be read ends the run at once with status 1 and one line, so
    // that a service manager sees it; the file stays as it is, for whoever is editing it.
    void unreadableFileEndsTheRunUntouched()
    {
        QTemporaryDir folder;
        const QByteArray corrupt = "<Configurations><Configuration>";
        const QString configurations = folder.filePath("corvane-monitor.cfg");
        writeFile(configurations, corrupt);
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--data-dir", folder.path()}));
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitCode(), 1);
        const QByteArray errors = monitor.readAllStandardError();
        QVERIFY2(errors.count('\n') == 1 && errors.contains("cannot be read"), errors.constData());
        QCOMPARE(readAll(configurations), corrupt);
        QVERIFY(datedCopies(folder.path()).isEmpty());
    }

    void badUsage()
    {
        QTemporaryDir folder;
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--data-dir"}));
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitCode(), 2);
        QVERIFY(monitor.readAllStandardError().contains("Usage: corvane-monitor"));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // Started, then ended by signal; the monitor's exit status.
    static int runUntil(int signalNumber, const QTemporaryDir &folder)
    {
        QProcess monitor;
        if (!startMonitor(monitor, folder, {"--data-dir", folder.path()}) ||
            !QTest::qWaitFor([&] { return monitor.readAllStandardError().contains("watching"); }))
            return -1;
        ::kill(pid_t(monitor.processId()), signalNumber);
        return monitor.waitForFinished(10000) ? monitor.exitCode() : -1;
    }

    // SIGHUP saves and ends as SIGTERM does. No file the run leaves holds the password of
    // the data source name, and the content the program does not read is kept in a copy.
    void hangUpSavesWithoutThePassword()
    {
        QTemporaryDir folder;
        const QString configurations = folder.filePath("corvane-monitor.cfg");
        writeFile(
            configurations,
            "<Configurations><Configuration><Equipment Name=\"P\" Settings=\"IP:127.0.0.1:1\" "
            "Colour=\"red\"/><Sampling Enabled=\"True\"><Database "
            "DSN=\"postgresql://quality:s3cr3t-pw@127.0.0.1:1/spc\"/><Part Name=\"H\"/>"
            "<Process Name=\"S\"/></Sampling></Configuration></Configurations>");
        QCOMPARE(runUntil(SIGHUP, folder), 0);
        QVERIFY(readAll(configurations).contains("DSN=\"postgresql://quality@127.0.0.1:1/spc\""));
        QCOMPARE(QDir(folder.path()).entryList({"corvane-monitor.cfg.unread-*"}).size(), 1);
        QVERIFY(readAll(folder.filePath("corvane-monitor.log")).contains("Configurations Unread"));
        for (const QString &file : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY2(!readAll(folder.filePath(file)).contains("s3cr3t-pw"), qPrintable(file));
    }

    // A save that finds the disk full keeps the old file and ends with status 1.
    void fullDiskKeepsTheOldConfigurations()
    {
        QTemporaryDir folder;
        if (!SmallDisk::mount(folder.path(), "256k"))
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        const auto unmount = qScopeGuard([&] { SmallDisk::unmount(folder.path()); });
        const QString configurations = folder.filePath("corvane-monitor.cfg");
        const QByteArray old =
            "<Configurations><Configuration><Equipment Name=\"P\" "
            "Address=\"127.0.0.1\" Port=\"1\"/></Configuration></Configurations>";
        writeFile(configurations, old);
        QVERIFY(SmallDisk::fill(folder.filePath("filler")));
        QCOMPARE(runUntil(SIGTERM, folder), 1);
        QCOMPARE(readAll(configurations), old);
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
