// The file dialogs and the database file they may list: SQLite's locks are
// POSIX record locks, which the process loses on any close of a descriptor of
// the same file, so a dialog that opened the files it lists to sniff their
// types would leave the database unlocked for every other program. A name
// typed with a wildcard filters the list and is never chosen.
#include "platform/db/Connection.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether another process finds a lock on `path` that keeps it from writing:
// a child asks the system, since a process never sees its own record locks.
bool lockedForOthers(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        if (fd < 0)
            _exit(2);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 0;
        if (fcntl(fd, F_GETLK, &probe) != 0)
            _exit(3);
        _exit(probe.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the probe could not read " << path.toStdString();
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(FileDialog, DatabaseStaysLockedWhileItsFolderIsListed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    db::ConnectionSettings settings;
    settings.file = file;
    db::Connection conn;
    conn.open(settings);
    conn.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    conn.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QStringList files{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
    // SQLite locks the database file and its shared-memory file; the log
    // itself is never locked.
    const QStringList locked{file, file + QStringLiteral("-shm")};
    for (const QString& f : locked)
        ASSERT_TRUE(lockedForOthers(f)) << f.toStdString() << " is locked before the dialog";

    ui::ModalScript screens;
    int listed = 0;
    screens.add<QFileDialog>([&](QFileDialog& d) {
        auto* model = d.findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        if (!model)
            return ui::answerFileDialog(d, QString());
        // The listing and the details of each file arrive from the model's
        // own thread; every type read below has been worked out for it.
        const QModelIndex folder = model->index(dir.path());
        QTest::qWaitFor([&] {
            if (model->rowCount(folder) < files.size())
                return false;
            for (int row = 0; row < model->rowCount(folder); ++row)
                if (model->type(model->index(row, 0, folder)).isEmpty())
                    return false;
            return true;
        });
        listed = model->rowCount(folder);
        return ui::answerFileDialog(d, QString());
    });
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Salvar como");
    request.folder = dir.path();
    request.fileName = QStringLiteral("planilha.xlsx");
    EXPECT_EQ(ui::askSaveFile(request), QString());
    EXPECT_EQ(listed, files.size()) << "the dialog listed the database's files";

    for (const QString& f : locked)
        EXPECT_TRUE(lockedForOthers(f)) << f.toStdString() << " is still locked after the dialog";
    conn.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}

// A name with a wildcard typed in the save dialog and confirmed with Enter,
// or handed to it any other way, filters the list by it (several patterns
// apart with ";") and chooses nothing; the dialog stays until a real name.
TEST(FileDialog, AWildcardNameFiltersTheListAndIsNeverChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* typed;
        QStringList filters;
        bool byEnter; // false: answered as a test answers the dialog
    } cases[] = {
        {"*", {"*"}, true},
        {"*.pdf", {"*.pdf"}, true},
        {"nota?.txt", {"nota?.txt"}, true},
        {"*.pdf;*.txt", {"*.pdf", "*.txt"}, true},
        {"*.pdf", {"*.pdf"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ModalScript screens;
        QStringList filtered;
        screens.add<QFileDialog>([&](QFileDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(box, nullptr);
            if (!c.byEnter || !box)
                return ui::answerFileDialog(d, QString::fromUtf8(c.typed));
            box->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog&>(d).accept(); // what Enter in the name box does
            EXPECT_NE(d.result(), int(QDialog::Accepted)) << "Enter on a pattern closed the dialog";
            filtered = d.findChild<QFileSystemModel*>()->nameFilters();
            return ui::answerFileDialog(d, dir.filePath(QStringLiteral("nota")));
        });
        if (!c.byEnter) {
            screens.add<QFileDialog>([&](QFileDialog& d) {
                filtered = d.findChild<QFileSystemModel*>()->nameFilters();
                return ui::answerFileDialog(d, dir.filePath(QStringLiteral("nota")));
            });
        }
        ui::FileDialogRequest request;
        request.title = QStringLiteral("Salvar como");
        request.filter = QStringLiteral("Arquivos PDF|*.pdf");
        request.defaultExtension = QStringLiteral("pdf");
        request.folder = dir.path();
        request.fileName = QStringLiteral("relatorio");
        EXPECT_EQ(ui::askSaveFile(request), dir.filePath(QStringLiteral("nota.pdf")));
        EXPECT_EQ(filtered, c.filters);
        EXPECT_EQ(screens.pending(), 0);
    }
}

} // namespace
