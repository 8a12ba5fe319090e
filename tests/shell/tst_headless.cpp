#include "HeadlessEnvironment.h"
#include "ProgramRun.h"
#include "SmallDisk.h"
#include "SpcBaseline.h"

#include "platform/qlxLanguage.h"
#include "protocol/AlarmCodes.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ProgramRun;

namespace {

const QString kMonitor = QStringLiteral(CORVANE_MONITOR_EXE);
const QString kSim = QStringLiteral(CORVANE_SIM_EXE);

// Data log columns of the weld time and of the alarm words, with the test item of each
// alarm group in the SPC database.
constexpr int kWeldTimeColumn = 8;
const QList<std::tuple<AlarmGroup, int, QString>> kAlarmColumns = {
    {AlarmGroup::RejectPart, 20, "Reject Part Alarms"},
    {AlarmGroup::SuspectPart, 21, "Suspect Part Alarms"},
    {AlarmGroup::NoCycle, 22, "No Cycle Alarms"},
    {AlarmGroup::Overload, 23, "Overload Alarms"},
    {AlarmGroup::EquipmentFailure, 24, "Equipment Failure Alarms"},
    {AlarmGroup::CycleModified, 25, "Cycle Modified Alarms"},
    {AlarmGroup::Note, 27, "Note Alarms"}};
const QStringList kCharacteristics = {"Weld Time",     "Energy",         "Total Absolute",
                                      "Weld Collapse", "Total Collapse", "Velocity",
                                      "Peak Power",    "Weld Force"};

// One row of `corvane-spc subgroups --csv`: the subgroup, its part, process, value count,
// and the test item, sample number, value and text of one stored value.
struct Row
{
    qint64 subgroup;
    QStringList header;
    int valueCount;
    QString item;
    int sampleNumber;
    double value;
    QString text;
};

// The texts of the alarms whose bits are set in word, as the default language names them.
QSet<QString> alarmTexts(AlarmGroup group, qint32 word)
{
    QSet<QString> texts;
    const AlarmTable table = CorvaneUSWSupport::AlarmCodes(group);
    for (int bit = 0; bit < 32; ++bit) {
        if ((word & CorvaneUSWSupport::ConvertBitToLong(bit)) && !table[bit].isEmpty())
            texts.insert(qlxLanguage::defaultText(table[bit]).toString());
    }
    return texts;
}

QStringList datedCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("corvane-monitor.cfg_*")}, QDir::Files);
}

// The service manager's end: a datagram socket that collects what the service says.
class NotifySocket
{
public:
    explicit NotifySocket(const QString &path)
        : m_fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~NotifySocket() { ::close(m_fd); }

    bool isBound() const { return m_bound; }

    // Every message received so far, in order.
    QStringList messages()
    {
        char buffer[4096];
        ssize_t length = 0;
        while ((length = ::recv(m_fd, buffer, sizeof(buffer), 0)) > 0)
            m_messages << QString::fromUtf8(buffer, int(length));
        return m_messages;
    }

private:
    int m_fd;
    bool m_bound = false;
    QStringList m_messages;
};

} // namespace

// corvane-monitor --headless as a process, watching corvane-sim over loopback TCP: the
// welds reach the data log and the SPC database, signals save the configurations file,
// a service manager hears from it, and limits frozen with corvane-spc are checked live.
class TestHeadless : public QObject
{
    Q_OBJECT

private:
    // Starts the monitor on the folder's settings; a data folder named by the environment
    // stands in for --data-dir.
    static bool startMonitor(QProcess &monitor, const QTemporaryDir &folder,
                             const QStringList &arguments, const QString &dataFolder = {})
    {
        QProcessEnvironment env = headlessEnvironment(QDir(folder.path()));
        if (!dataFolder.isEmpty())
            env.insert(QStringLiteral("CORVANE_DATA_DIR"), dataFolder);
        monitor.setProcessEnvironment(env);
        monitor.start(kMonitor, QStringList{"--headless"} + arguments);
        return monitor.waitForStarted(5000);
    }

    // Started on the folder, then ended by signal once it watches; its exit status.
    static int runUntil(int signalNumber, const QTemporaryDir &folder)
    {
        QProcess monitor;
        if (!startMonitor(monitor, folder, {"--data-dir", folder.path()}) ||
            !QTest::qWaitFor([&] { return monitor.readAllStandardError().contains("watching"); }))
            return -1;
        ::kill(pid_t(monitor.processId()), signalNumber);
        return monitor.waitForFinished(10000) ? monitor.exitCode() : -1;
    }

    static bool spc(const QString &dsn, const QStringList &arguments, QByteArray *output = nullptr,
                    const QByteArray &input = {})
    {
        return runTool(QStringLiteral(CORVANE_SPC_EXE), QStringList(arguments) << "--dsn" << dsn,
                       output, input);
    }

    static QList<Row> subgroups(const QString &dsn)
    {
        QByteArray csv;
        QList<QStringList> lines;
        if (!spc(dsn, {"subgroups", "--csv"}, &csv) || !parseCsv(QString::fromUtf8(csv), lines))
            return {};
        QList<Row> rows;
        for (const QStringList &f : lines.mid(1)) {
            if (f.size() != 13)
                return {};
            rows.append({f[0].toLongLong(),
                         {f[2], f[3], f[5], f[6]},
                         f[7].toInt(),
                         f[8],
                         f[10].toInt(),
                         QLocale::c().toDouble(f[11]),
                         f[12]});
        }
        return rows;
    }

    // A database of its own on the plant-wide test server, so that no other suite's
    // parts and subgroups mix with this one's.
    static QString freshServerDatabase(const QString &serverDsn)
    {
        const QString name =
            QStringLiteral("corvane_headless_%1").arg(QCoreApplication::applicationPid());
        for (const QString &command :
             {QStringLiteral("DROP DATABASE IF EXISTS %1"), QStringLiteral("CREATE DATABASE %1")}) {
            if (!runTool(QStringLiteral("psql"),
                         {serverDsn, "-v", "ON_ERROR_STOP=1", "-q", "-c", command.arg(name)}))
                return {};
        }
        return serverDsn.left(serverDsn.lastIndexOf(u'/') + 1) + name;
    }

private slots:
    // A configuration whose data logging is switched off logs nothing, and the switch is
    // saved back as it was loaded.
    void logsEveryWeldAndSavesOnSigterm_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::newRow("logging") << QStringLiteral("1");
        QTest::newRow("logging switched off") << QStringLiteral("False");
    }

    void logsEveryWeldAndSavesOnSigterm()
    {
        QFETCH(QString, enable);
        constexpr int kWelds = 6;
        QTemporaryDir folder;
        QProcess sim;
        const quint16 port = startSimulator(
            sim, kSim, {"--count", QString::number(kWelds), "--interval", "40", "--seed", "7"});
        QVERIFY2(port != 0, "corvane-sim announced no port");

        const QString dataLog = folder.filePath(QStringLiteral("press 1.txt"));
        const QString configurations = folder.filePath(QStringLiteral("corvane-monitor.cfg"));
        // Written by hand, with line breaks and indentation: the saved file is the
        // monitor's own compact form, so the save at exit leaves a dated copy.
        QVERIFY(writeFile(configurations,
                          QStringLiteral("<Configurations>\n"
                                         "  <Configuration>\n"
                                         "    <Equipment Name=\"Press 1\" "
                                         "Settings=\"IP:127.0.0.1:%1\"/>\n"
                                         "    <DataLogging Enable=\"%2\" File=\"%3\"/>\n"
                                         "  </Configuration>\n"
                                         "</Configurations>")
                              .arg(port)
                              .arg(enable, dataLog)
                              .toUtf8()));

        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--data-dir", folder.path(), "--verbose"}));
        // A failed check must not leave the monitor or the simulator running.
        const auto cleanUp = qScopeGuard([&] {
            monitor.kill();
            monitor.waitForFinished(5000);
            sim.kill();
            sim.waitForFinished(5000);
        });

        QByteArray printed;
        QTRY_COMPARE_WITH_TIMEOUT((printed += monitor.readAllStandardOutput()).count('\n'), kWelds,
                                  30000);
        QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 10000);
        QCOMPARE(sim.exitCode(), 0);
        for (const QByteArray &line : printed.trimmed().split('\n'))
            QVERIFY2(line.startsWith("Press 1: cycle "), line.constData());
        const QStringList logged = dataLogLines(dataLog);
        if (enable == u'1') {
            // The header line and one line per weld, all with the same columns.
            QCOMPARE(logged.size(), kWelds + 1);
            for (const QString &line : logged.mid(1))
                QCOMPARE(line.count(u'\t'), logged.first().count(u'\t'));
        } else {
            QVERIFY2(!QFile::exists(dataLog), qPrintable(logged.join(u'\n')));
        }
        QVERIFY(datedCopies(folder.path()).isEmpty());

        monitor.terminate(); // SIGTERM
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(monitor.exitCode() == 0, monitor.readAllStandardError().constData());

        const QByteArray saved = readFile(configurations);
        QVERIFY(!saved.contains('\n'));
        QVERIFY2(saved.contains(QStringLiteral("Settings=\"IP:127.0.0.1:%1\"").arg(port).toUtf8()),
                 saved.constData());
        QVERIFY2(saved.contains(enable == u'1' ? "Enable=\"1\"" : "Enable=\"0\""),
                 saved.constData());
        const QStringList copies = datedCopies(folder.path());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(folder.filePath(copies.first())), saved);
        // Nothing in the folder but what the run is meant to leave there.
        const QString errorLog = folder.filePath(QStringLiteral("corvane-monitor.errors.log"));
        QVERIFY2(!QFile::exists(errorLog), readFile(errorLog).constData());
    }

    void firstRunWithoutWindowStopsOnSigint()
    {
        QTemporaryDir folder;
        const QString dataFolder = folder.filePath(QStringLiteral("new/Corvane"));
        const QString configurations = QDir(dataFolder).filePath("corvane-monitor.cfg");
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {}, dataFolder));
        // The data folder is made and the empty configurations file left in it.
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += monitor.readAllStandardError()).contains("watching 0"),
                                 10000);
        QVERIFY(QFile::exists(configurations));

        ::kill(pid_t(monitor.processId()), SIGINT);
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
        QCOMPARE(readFile(configurations), QByteArray("<Configurations/>"));
        QCOMPARE(datedCopies(dataFolder).size(), 1);
    }

    // A file that cannot be read ends the run at once with status 1, so that a service
    // manager sees it, and stays as it is for whoever is editing it; bad usage ends with
    // status 2 and touches nothing.
    void refusedRuns_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unreadable file")
            << QByteArray("<Configurations><Configuration>") << QStringList{"--data-dir"} << 1
            << QByteArray("cannot be read");
        QTest::newRow("bad usage") << QByteArray() << QStringList{"--data-dir"} << 2
                                   << QByteArray("Usage: corvane-monitor");
    }

    void refusedRuns()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QTemporaryDir folder;
        if (!file.isEmpty()) {
            QVERIFY(writeFile(folder.filePath("corvane-monitor.cfg"), file));
            arguments << folder.path();
        }
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, arguments));
        QVERIFY(monitor.waitForFinished(10000));
        QTEST(monitor.exitCode(), "status");
        const QByteArray errors = monitor.readAllStandardError();
        QVERIFY2(errors.contains(message), errors.constData());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 file.isEmpty() ? QStringList() : QStringList{"corvane-monitor.cfg"});
        if (!file.isEmpty()) {
            QCOMPARE(errors.count('\n'), 1);
            QCOMPARE(readFile(folder.filePath("corvane-monitor.cfg")), file);
        }
    }

    // SIGHUP saves and ends as SIGTERM does. No file the run leaves holds the password of
    // the data source name, and the content the program does not read is kept in a copy.
    void hangUpSavesWithoutThePassword()
    {
        QTemporaryDir folder;
        const QString configurations = folder.filePath("corvane-monitor.cfg");
        QVERIFY(writeFile(
            configurations,
            "<Configurations><Configuration><Equipment Name=\"P\" Settings=\"IP:127.0.0.1:1\" "
            "Colour=\"red\"/><Sampling Enabled=\"True\"><Database "
            "DSN=\"postgresql://quality:s3cr3t-pw@127.0.0.1:1/spc\"/><Part Name=\"H\"/>"
            "<Process Name=\"S\"/></Sampling></Configuration></Configurations>"));
        QCOMPARE(runUntil(SIGHUP, folder), 0);
        QVERIFY(readFile(configurations).contains("DSN=\"postgresql://quality@127.0.0.1:1/spc\""));
        QCOMPARE(QDir(folder.path()).entryList({"corvane-monitor.cfg.unread-*"}).size(), 1);
        QVERIFY(readFile(folder.filePath("corvane-monitor.log")).contains("Configurations Unread"));
        for (const QString &file : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY2(!readFile(folder.filePath(file)).contains("s3cr3t-pw"), qPrintable(file));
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
        QVERIFY(writeFile(configurations, old));
        QVERIFY(SmallDisk::fill(folder.filePath("filler")));
        QCOMPARE(runUntil(SIGTERM, folder), 1);
        QCOMPARE(readFile(configurations), old);
    }

    // Sampling into an SPC database prepared with corvane-spc: after a stop by signal, the
    // subgroups hold exactly the welds of the data log, in the order they came.
    void subgroupsHoldTheWeldsOfTheDataLog_data()
    {
        QTest::addColumn<bool>("plantServer");
        QTest::newRow("SQLite file") << false;
        QTest::newRow("PostgreSQL server") << true;
    }

    void subgroupsHoldTheWeldsOfTheDataLog()
    {
        QFETCH(bool, plantServer);
        constexpr int kWelds = 16;
        QTemporaryDir folder;
        QString dsn = folder.filePath(QStringLiteral("plant.db"));
        if (plantServer) {
            const QString server = qEnvironmentVariable("CORVANE_TEST_PG_DSN");
            if (server.isEmpty())
                QSKIP("CORVANE_TEST_PG_DSN is not set: run under scripts/with-postgres.sh");
            dsn = freshServerDatabase(server);
            QVERIFY2(!dsn.isEmpty(), "could not create a database on the test server");
        }
        for (const QStringList &command :
             QList<QStringList>{{"init"}, {"add-part", "Housing"}, {"add-process", "Seal weld"}})
            QVERIFY(spc(dsn, command));
        for (const QString &name : kCharacteristics)
            QVERIFY(spc(dsn, {"add-test", name}));
        QVERIFY(spc(dsn, {"set-limits", "Housing", "Energy", "--usl", "900", "--lsl", "100"}));

        QProcess sim;
        const quint16 port = startSimulator(sim, kSim,
                                            {"--count", QString::number(kWelds), "--interval",
                                             "200", "--seed", "11", "--alarm-probability", "0.3"});
        QVERIFY2(port != 0, "corvane-sim announced no port");
        // Periods of two seconds, each far shorter than a subgroup of 50 welds.
        const QString dataLog = folder.filePath(QStringLiteral("press 1.txt"));
        const QString configurations = folder.filePath(QStringLiteral("corvane-monitor.cfg"));
        QVERIFY(writeFile(
            configurations,
            QStringLiteral("<Configurations><Configuration>"
                           "<Equipment Name=\"Press 1\" Settings=\"IP:127.0.0.1:%1\"/>"
                           "<DataLogging Enable=\"1\" File=\"%2\"/>"
                           "<Sampling Enabled=\"True\" SamplingPeriod=\"2\" CollectionType=\"1\" "
                           "SubgroupSize=\"50\" EnableAlarmLogging=\"True\" LogAlarms=\"127\">"
                           "<Database DSN=\"%3\"/><Part Name=\"Housing\" Reselect=\"False\"/>"
                           "<Process Name=\"Seal weld\"/></Sampling>"
                           "</Configuration></Configurations>")
                .arg(QString::number(port), dataLog, dsn)
                .toUtf8()));

        QProcess monitor;
        QProcessEnvironment env = headlessEnvironment(QDir(folder.path()));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        monitor.setProcessEnvironment(env);
        monitor.start(kMonitor, {"--headless", "--data-dir", folder.path()});
        QVERIFY(monitor.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(dataLogLines(dataLog).size(), kWelds + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 10000);
        // Stopping saves the period that is still open.
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        QVERIFY2(monitor.exitCode() == 0, monitor.readAllStandardError().constData());
        QVERIFY(!QFile::exists(folder.filePath("corvane-monitor.errors.log")));

        const QList<Row> rows = subgroups(dsn);
        QVERIFY(!rows.isEmpty());
        QList<qint64> order;
        QMap<qint64, int> counts;
        QMap<qint64, QList<double>> weldTimes;
        QMap<qint64, QMap<QString, QSet<QString>>> alarms;
        QMap<qint64, QSet<QString>> items;
        for (const Row &row : rows) {
            QCOMPARE(row.header, (QStringList{"Corvane", "Housing", "Seal weld", "Corvane"}));
            if (!order.contains(row.subgroup))
                order << row.subgroup;
            counts[row.subgroup] = row.valueCount;
            items[row.subgroup].insert(row.item);
            if (row.item == QLatin1String("Weld Time")) {
                QCOMPARE(row.sampleNumber, weldTimes[row.subgroup].size() + 1);
                weldTimes[row.subgroup].prepend(row.value); // newest first in the database
            } else if (row.value == 1.0 && !row.text.isEmpty()) {
                alarms[row.subgroup][row.item].insert(row.text);
            }
        }
        QVERIFY2(order.size() >= 2, "the welds spread over at least two periods");

        // Every weld of the data log is in one subgroup, in the order they came.
        const QStringList logged = dataLogLines(dataLog).mid(1);
        int line = 0;
        for (const qint64 id : order) {
            QCOMPARE(items[id].size(), kCharacteristics.size() + 1 + kAlarmColumns.size());
            QCOMPARE(weldTimes[id].size(), counts[id]);
            QMap<QString, QSet<QString>> expectedAlarms;
            for (const double weldTime : weldTimes[id]) {
                const QStringList fields = logged.value(line++).split(u'\t');
                QCOMPARE(QLocale::c().toString(weldTime, 'g', 15), fields.value(kWeldTimeColumn));
                for (const auto &[group, column, item] : kAlarmColumns) {
                    const QSet<QString> texts = alarmTexts(group, fields.value(column).toInt());
                    if (!texts.isEmpty())
                        expectedAlarms[item].unite(texts);
                }
            }
            QCOMPARE(alarms[id], expectedAlarms);
        }
        QCOMPARE(line, kWelds);

        // The settings went back to the configurations file as they came.
        const QByteArray saved = readFile(configurations);
        QVERIFY2(saved.contains(QStringLiteral("DSN=\"%1\"").arg(dsn).toUtf8()), saved.constData());
        QVERIFY2(saved.contains("SamplingPeriod=\"2\""), saved.constData());
    }

    // Subgroups queued while the database file's folder is missing survive kill -9, and
    // the next run forwards every one of them.
    void backlogSurvivesKillAndIsForwarded()
    {
        QTemporaryDir folder;
        const QString dsn = folder.filePath(QStringLiteral("plant/spc.db"));
        QProcess sim;
        const quint16 port = startSimulator(sim, kSim, {"--interval", "100"});
        QVERIFY(port != 0);
        const auto stopSim = qScopeGuard([&] {
            sim.kill();
            sim.waitForFinished(5000);
        });
        QVERIFY(writeFile(folder.filePath(QStringLiteral("corvane-monitor.cfg")),
                          QStringLiteral("<Configurations><Configuration><Equipment Name=\"P\" "
                                         "Settings=\"IP:127.0.0.1:%1\"/><Sampling Enabled=\"1\" "
                                         "SamplingPeriod=\"1\"><Database DSN=\"%2\"/><Part "
                                         "Name=\"H\"/><Process Name=\"S\"/></Sampling>"
                                         "</Configuration></Configurations>")
                              .arg(QString::number(port), dsn)
                              .toUtf8()));
        const auto waiting = [&] {
            QByteArray listing;
            spc(dsn, {"outbox", "--outbox", folder.filePath("corvane-monitor.outbox")}, &listing);
            return QRegularExpression("(\\d+) subgroup")
                .match(QString::fromUtf8(listing))
                .captured(1)
                .toInt();
        };
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--data-dir", folder.path()}));
        QTRY_VERIFY_WITH_TIMEOUT(waiting() >= 3, 20000);
        monitor.kill();
        QVERIFY(monitor.waitForFinished(5000));
        const int queued = waiting();

        QVERIFY(QDir().mkpath(folder.filePath("plant")));
        QVERIFY(startMonitor(monitor, folder, {"--data-dir", folder.path()}));
        QTRY_COMPARE_WITH_TIMEOUT(waiting(), 0, 20000);
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        QSet<qint64> stored;
        for (const Row &row : subgroups(dsn))
            stored.insert(row.subgroup);
        QVERIFY2(stored.size() >= queued, qPrintable(QString::number(stored.size())));
    }

    // Limits frozen from ten subgroups around 500 J, then a welder whose energy has moved
    // far from there: the first subgroup breaks rule 1, which the monitor prints and
    // writes to its event log.
    void shiftedEnergyBreaksRuleOne()
    {
        QTemporaryDir folder;
        const QString dsn = folder.filePath("plant.db");
        QVERIFY(spc(dsn, {"import", "-"}, nullptr, spcBaselineReport()));
        QVERIFY(spc(dsn, {"freeze-limits", "--part", "Housing", "--process", "Seal weld", "--test",
                          "Energy", "--baseline", "10"}));

        QProcess sim;
        const quint16 port = startSimulator(
            sim, kSim, {"--count", "12", "--interval", "150", "--seed", "5", "--energy", "800"});
        QVERIFY(port != 0);
        const auto stopSim = qScopeGuard([&] {
            sim.kill();
            sim.waitForFinished(5000);
        });
        QVERIFY(writeFile(folder.filePath(QStringLiteral("corvane-monitor.cfg")),
                          QStringLiteral("<Configurations><Configuration>"
                                         "<Equipment Name=\"Press 1\" "
                                         "Settings=\"IP:127.0.0.1:%1\"/><Sampling "
                                         "Enabled=\"True\" SamplingPeriod=\"1\" "
                                         "CollectionType=\"1\" SubgroupSize=\"5\"><Database "
                                         "DSN=\"%2\"/><Part Name=\"Housing\" Reselect=\"False\"/>"
                                         "<Process Name=\"Seal weld\"/></Sampling>"
                                         "</Configuration></Configurations>")
                              .arg(QString::number(port), dsn)
                              .toUtf8()));
        QProcess monitor;
        QVERIFY(startMonitor(monitor, folder, {"--verbose", "--data-dir", folder.path()}));
        QByteArray printed;
        const QByteArray expected = "Press 1: Energy - Rule 1: one point beyond 3 sigma\n";
        QTRY_VERIFY_WITH_TIMEOUT((printed += monitor.readAllStandardOutput()).contains(expected),
                                 30000);
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        const QByteArray logged = readFile(folder.filePath(QStringLiteral("corvane-monitor.log")));
        QVERIFY2(
            logged.contains("SPC\tRuleViolation\t1\tEnergy - Rule 1: one point beyond 3 sigma"),
            logged.constData());
    }

    // Under a service manager: READY once the configurations are loaded, the watchdog at
    // half its period, STOPPING at the end; and the unit file that installs it verifies.
    void serviceManagerHearsFromTheMonitor()
    {
        QTemporaryDir folder;
        NotifySocket manager(folder.filePath(QStringLiteral("notify")));
        QVERIFY(manager.isBound());
        QProcess monitor;
        QProcessEnvironment env = headlessEnvironment(QDir(folder.path()));
        env.insert(QStringLiteral("NOTIFY_SOCKET"), folder.filePath(QStringLiteral("notify")));
        env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("400000"));
        env.remove(QStringLiteral("WATCHDOG_PID"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        monitor.setProcessEnvironment(env);
        monitor.start(kMonitor, {"--headless", "--data-dir", folder.path()});
        QVERIFY(monitor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            manager.messages().filter(QStringLiteral("WATCHDOG=1")).size() >= 3, 10000);
        const QStringList said = manager.messages();
        QVERIFY2(said.first().startsWith(QStringLiteral("READY=1\nSTATUS=Watching 0 welder")),
                 qPrintable(said.first()));
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitCode(), 0);
        QCOMPARE(manager.messages().last(), QStringLiteral("STOPPING=1"));

        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed");
        QProcess verify;
        verify.start(analyze, {QStringLiteral("verify"), QStringLiteral(CORVANE_TEST_UNIT)});
        QVERIFY(verify.waitForFinished(60000));
        const QByteArray result = verify.readAllStandardError() + verify.readAllStandardOutput();
        QVERIFY2(verify.exitCode() == 0, result.constData());
        QVERIFY2(!result.contains("corvane-monitor.service"), result.constData());
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
