// The cash file "BlackJack.cash": read once at start-up, written when the window closes.

#include "bank/cash_file.h"
#include "support/form_fixture.h"
#include "toolkit/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iterator>
#include <limits>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <string>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits, without a fixed time, until the condition holds; false when it still doesn't after a
// generous limit.
bool waitFor(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

QStringList folderEntries(const Table& table) {
    return QDir(table.folder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A full disk while it lives: the file-size limit is set to nothing, which fails every write
// that adds a byte, for root as for anyone. With a little room, a write that runs past it is
// cut short there.
class DiskFull {
public:
    explicit DiskFull(rlim_t room = 0) {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit none = m_limit;
        none.rlim_cur = room;
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit m_limit{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

// File permissions as an ordinary player meets them. Root passes every permission check, so for
// root this thread checks files as "nobody" while the guard lives; nothing else of the process
// changes.
class AsOrdinaryUser {
public:
    static constexpr uid_t Nobody = 65534;
    AsOrdinaryUser() {
        if (::geteuid() != 0)
            return;
        ::setfsgid(Nobody);
        ::setfsuid(Nobody);
        m_switched = true;
    }
    ~AsOrdinaryUser() {
        if (m_switched) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False where root can't take another identity (a container without the capability).
    bool works() const {
        return !m_switched || static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == Nobody;
    }

private:
    bool m_switched = false;
};

void setMode(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Another user than the player; only root can give him a file.
constexpr uid_t Daemon = 1;

void setOwner(const QString& path, uid_t owner) {
    ::lchown(QFile::encodeName(path).constData(), owner, owner);
}

// A link at `link` to `target`, owned by `owner`.
void makeLink(const QString& target, const QString& link, uid_t owner) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
    setOwner(link, owner);
}

bool isPipe(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The start of a file, which may be far too large to read whole.
QByteArray readStart(const QString& path, qint64 length = CashFileReadLimit) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

// Tens of gigabytes behind the two lines, as a sparse file: nothing but its length on the disk.
constexpr qint64 HugeFile = qint64(30) << 30;

// The system call that fails with EIO from a moment on, as on a network folder whose quota ran
// out: the written bytes never reached the server. A network or FUSE folder that uploads only
// at close says so at the close.
enum class Failing { Sync, Close };

// From here on every sync of the process fails, or every close of a file opened from here on
// (its descriptor then stays open). Nothing can undo it, so only a child process may call it.
// False where the system can't filter system calls.
bool failFromHereOn(Failing call) {
    const int firstNew = ::open("/dev/null", O_RDONLY | O_CLOEXEC); // the lowest free descriptor
    if (firstNew < 0)
        return false;
    ::close(firstNew);
    constexpr auto Fail = SECCOMP_RET_ERRNO | EIO;
    sock_filter syncs[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Fail),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_filter closes[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, static_cast<unsigned>(firstNew), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Fail),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program =
        call == Failing::Sync
            ? sock_fprog{static_cast<unsigned short>(std::size(syncs)), syncs}
            : sock_fprog{static_cast<unsigned short>(std::size(closes)), closes};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Runs a test's steps in a child process, for what can't be undone in this one. The child's
// failures are printed as usual and fail the test here; a skip in the child skips it here.
template <typename Steps> void inChildProcess(Steps steps) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only what the child adds counts: an earlier case's failure is the parent's to report.
        const testing::TestResult& result =
            *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int before = result.total_part_count();
        try {
            steps();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what();
        }
        bool failed = false, skipped = false;
        for (int i = before; i < result.total_part_count(); ++i) {
            failed = failed || result.GetTestPartResult(i).failed();
            skipped = skipped || result.GetTestPartResult(i).skipped();
        }
        std::fflush(nullptr);
        ::_exit(failed ? 1 : skipped ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child process ended by signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    if (code == 2)
        GTEST_SKIP() << "skipped in the child process";
    EXPECT_EQ(code, 0) << "the child process found a failure";
}

// Catches what is written to standard error while it lives. A pipe rather than a file, so that
// a full disk doesn't swallow it.
class StderrCapture {
public:
    StderrCapture() {
        if (::pipe(m_pipe) != 0)
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_pipe[1], STDERR_FILENO);
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The lines the game wrote about the cash file.
    QStringList complaints() {
        finish();
        QStringList lines;
        for (const QString& line : QString::fromLocal8Bit(m_text).split(u'\n'))
            if (line.startsWith("Black Jack:"))
                lines.append(line);
        return lines;
    }

private:
    void finish() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        ::close(m_pipe[1]);
        m_saved = -1;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_pipe[0], buffer, sizeof buffer)) > 0;)
            m_text.append(buffer, got);
        ::close(m_pipe[0]);
    }

    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    QByteArray m_text;
};

} // namespace

TEST(CashFileFormat, TwoLinesEndedByCrLf) {
    EXPECT_EQ(formatCashFile("2350", 1000),
              QByteArray("\x32\x33\x35\x30\x0D\x0A\x31\x30\x30\x30\x0D\x0A", 12));
    EXPECT_EQ(formatCashFile("1000", 0), "1000\r\n0\r\n");
    EXPECT_EQ(formatCashFile("  250 ", 0), "  250 \r\n0\r\n"); // the cash text, unchanged
    EXPECT_EQ(formatCashFile("0", -3000), "0\r\n-3000\r\n");
    EXPECT_EQ(formatCashFile("0", 2147483647), "0\r\n2147483647\r\n");
}

TEST(CashFileFormat, ReadsWhatItWritesAndKeepsDefaultsForWhatItCannot) {
    const struct {
        QByteArray bytes;
        const char* cash;
        std::int32_t debt;
        const char* what;
    } cases[] = {
        {"2350\r\n1000\r\n", "2350", 1000, "as written"},
        {"1000\r\n0", "1000", 0, "last line without its line end"},
        {"  250 \r\n0\r\n", "  250 ", 0, "blanks around the cash kept"},
        {"\t250\r\n0\r\n", "\t250", 0, "a tab counts as a blank"},
        {"500\r\n1000.5\r\n", "500", 1000, "a half goes to the even 1000"},
        {"500\r\n1001.5\r\n", "500", 1002, "a half goes to the even 1002"},
        {"500\r\n  2000 \r\n", "500", 2000, "blanks around the debt"},
        {"500\r\n-3000\r\n", "500", -3000, "a negative debt is still a 32-bit debt"},
        {"500\r\n2147483647\r\n", "500", 2147483647, "largest debt"},
        {"500\r\n-2147483648\r\n", "500", std::numeric_limits<std::int32_t>::min(),
         "smallest debt"},
        {"500\r\n1000\r\n7777\r\n", "500", 1000, "a third line is ignored"},
        {"123456789012345678\r\n0\r\n", "123456789012345678", 0, "eighteen digits are a cash"},
        // Damaged files: what can't be read keeps its default.
        {"", "1000", 0, "empty file"},
        {"700", "700", 0, "one line without a line end: no debt"},
        {"700\r\n", "700", 0, "one line: no debt"},
        {"700\n2000\n", "700", 2000, "LF alone ends a line"},
        {"700\r2000\r", "700", 2000, "CR alone ends a line"},
        {"\r\n\r\n", "1000", 0, "two empty lines"},
        {"500\r\n3000000000\r\n", "500", 0, "debt beyond 32 bits"},
        {"500\r\n-2147483649\r\n", "500", 0, "debt below 32 bits"},
        {"500\r\n2147483647.5\r\n", "500", 0, "debt rounding past 32 bits"},
        {"500\r\n1e5\r\n", "500", 0, "debt in exponent form is no number"},
        {"500\r\nmany\r\n", "500", 0, "debt without a number"},
        {"500\r\n12abc\r\n", "500", 0, "debt with trailing rubbish"},
        {"-50\r\n0\r\n", "0", 0, "negative cash: broke"},
        {" -12.5 \r\n0\r\n", "0", 0, "negative fractional cash: broke"},
        {"12.75\r\n0\r\n", "12", 0, "fractional cash: its whole part"},
        {"12.\r\n0\r\n", "12", 0, "a point without a fraction"},
        {"plenty\r\n1000\r\n", "1000", 1000, "cash without a number"},
        {"12abc\r\n0\r\n", "1000", 0, "cash with trailing rubbish"},
        {"1 000\r\n0\r\n", "1000", 0, "cash with a blank inside"},
        {"+500\r\n0\r\n", "1000", 0, "cash with a plus sign"},
        {"1000000000000000512\r\n0\r\n", "1000000000000000512", 0,
         "nineteen digits: a cash grown past 10^18"},
        {QByteArray("1") + QByteArray(309, '0') + "\r\n0\r\n", "1000", 0,
         "a cash beyond any double"},
        {"\xEF\xBB\xBF"
         "500\r\n0\r\n",
         "1000", 0, "byte-order mark"},
        {QByteArray("5\x00"
                    "00\r\n0\r\n",
                    8),
         "1000", 0, "a zero byte inside the cash"},
        {QByteArray("\x00\xFF\x13\x80\x7F\xFE", 6), "1000", 0, "binary bytes"},
        {QByteArray(1 << 20, '7'), "1000", 0, "one line of a million digits"},
    };
    for (const auto& c : cases) {
        const CashFileContents contents = parseCashFile(c.bytes);
        EXPECT_EQ(contents.cash, c.cash) << c.what;
        EXPECT_EQ(contents.debt, c.debt) << c.what;
    }
}

TEST(CashFile, MissingFileGivesTheDefaultsAndClosingCreatesIt) {
    Table table;
    Form1& form = table.open();
    EXPECT_EQ(table.cash(), "1000");
    EXPECT_EQ(form.LoanDebt, 0);
    EXPECT_FALSE(table.cashFileExists());
    table.close();
    EXPECT_EQ(table.readCashFile(), "1000\r\n0\r\n");
    EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"}) << "a temporary file was left";
}

TEST(CashFile, SurvivesARestartByteForByte) {
    Table table;
    table.writeCashFile("2350\r\n1000\r\n");
    Form1& form = table.open();
    EXPECT_EQ(table.cash(), "2350");
    EXPECT_EQ(form.LoanDebt, 1000);
    table.close();
    EXPECT_EQ(table.readCashFile(), QByteArray("2350\r\n1000\r\n"));
    EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"});

    table.open();
    EXPECT_EQ(table.cash(), "2350");
    EXPECT_EQ(table->LoanDebt, 1000);
}

TEST(CashFile, SavesTheCashTextAsItStandsAndTheDebtAsANumber) {
    const struct {
        QByteArray file;
        QByteArray saved;
        const char* what;
    } cases[] = {
        {"  250 \r\n0\r\n", "  250 \r\n0\r\n", "blanks around the cash"},
        {"1000\r\n0", "1000\r\n0\r\n", "the missing line end is written"},
        {"500\r\n1000\r\nextra\r\n", "500\r\n1000\r\n", "the third line is gone"},
        {"500\r\n1000.5\r\n", "500\r\n1000\r\n", "debt 1000.5"},
        {"500\r\n1001.5\r\n", "500\r\n1002\r\n", "debt 1001.5"},
        {"500\n1000\n", "500\r\n1000\r\n", "LF line ends become CR LF"},
    };
    for (const auto& c : cases) {
        Table table;
        table.writeCashFile(c.file);
        table.open();
        table.close();
        EXPECT_EQ(table.readCashFile(), c.saved) << c.what;
    }
}

TEST(CashFile, BlanksAroundTheCashCountForPlayAndGoWithTheFirstRound) {
    Table table;
    table.writeCashFile("  250 \r\n0\r\n");
    table.open();
    EXPECT_EQ(table.cash(), "  250 ");
    table.playRound(StoodOn17Against19);
    EXPECT_EQ(table.cash(), "240");
    table.close();
    EXPECT_EQ(table.readCashFile(), "240\r\n0\r\n");
}

// Whatever the file holds, the table opens; the close then saves what the table showed.
TEST(CashFile, DamagedFileStillOpensTheTable) {
    const struct {
        QByteArray bytes;
        const char* cash;
        std::int32_t debt;
        const char* what;
    } cases[] = {
        {"", "1000", 0, "empty file"},
        {"700", "700", 0, "one line"},
        {"700\n2000\n", "700", 2000, "LF line ends"},
        {"500\r\n99999999999\r\n", "500", 0, "debt beyond 32 bits"},
        {"-50\r\n1000\r\n", "0", 1000, "negative cash"},
        {"12.75\r\n0\r\n", "12", 0, "fractional cash"},
        {"lots\r\nlots\r\n", "1000", 0, "lines without a number"},
        {QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16), "1000", 0, "binary bytes"},
        {QByteArray(1 << 20, '7') + "\r\n0\r\n", "1000", 0, "a line of a million digits"},
        {"500\r\n" + QByteArray(1 << 20, '1') + "\r\n", "500", 0, "a debt of a million digits"},
    };
    for (const auto& c : cases) {
        Table table;
        table.writeCashFile(c.bytes);
        Form1& form = table.open();
        EXPECT_EQ(table.cash(), c.cash) << c.what;
        EXPECT_EQ(form.LoanDebt, c.debt) << c.what;
        EXPECT_EQ(form.HScroll1->maximum(), 100) << c.what;
        EXPECT_TRUE(table.dialogs.shown.empty()) << c.what;
        EXPECT_TRUE(form.Command3->isEnabled()) << c.what;
        table.close();
        EXPECT_EQ(table.readCashFile(), formatCashFile(c.cash, c.debt)) << c.what;
    }
}

TEST(CashFile, NegativeCashFromTheFileIsBrokeAndGetsTheLoan) {
    Table table;
    table.writeCashFile("-50\r\n0\r\n");
    Form1& form = table.open();
    table.dialogs.answer(true);
    form.Label15->clickAsPlayer();
    EXPECT_EQ(table.cash(), "1000");
    EXPECT_EQ(form.LoanDebt, 1000);
}

TEST(CashFile, DirectoryOfThatNameGivesTheDefaultsAndIsLeftAlone) {
    Table table;
    ASSERT_TRUE(QDir(table.folder.path()).mkdir("BlackJack.cash"));
    Form1& form = table.open();
    EXPECT_EQ(table.cash(), "1000");
    EXPECT_EQ(form.LoanDebt, 0);
    form.show();
    form.Label10->setCaption("777");
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(QFileInfo(table.cashPath()).isDir());
    EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"});
}

TEST(CashFile, FailedWriteKeepsTheOldFileAndStillCloses) {
    Table table;
    const QByteArray saved("2350\r\n1000\r\n");
    table.writeCashFile(saved);
    Form1& form = table.open();
    form.show();
    form.Label10->setCaption("9999");
    bool closed = false;
    StderrCapture standardError;
    {
        DiskFull full;
        closed = form.close();
    }
    const QStringList complaints = standardError.complaints();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(table.readCashFile(), saved);
    EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"}) << "a temporary file was left";
    ASSERT_EQ(complaints.size(), 1);
    EXPECT_TRUE(complaints[0].contains(table.cashPath()));
    ASSERT_EQ(table.dialogs.shown.size(), 1u);
    EXPECT_TRUE(table.dialogs.shown[0].text.contains(table.cashPath()));
}

// A shared folder the player can't add files to: the file itself is written over, whether the
// new cash is as long as the old one, shorter or longer, and however large the old file has grown.
TEST(CashFile, ReadOnlyFolderSavesIntoTheWritableFile) {
    const struct {
        const char* cash;
        qint64 fileSize;
    } cases[] = {{"9999", 12}, {"50", 12}, {"1234567", 12}, {"50", HugeFile}};
    for (const auto& [cash, fileSize] : cases) {
        SCOPED_TRACE(std::string(cash) + ", old file of " + std::to_string(fileSize) + " bytes");
        Table table;
        table.writeCashFile("2350\r\n1000\r\n");
        ASSERT_TRUE(QFile::resize(table.cashPath(), fileSize));
        setMode(table.cashPath(), 0666);
        Form1& form = table.open();
        form.show();
        form.Label10->setCaption(cash);
        setMode(table.folder.path(), 0555);
        StderrCapture standardError;
        {
            AsOrdinaryUser user;
            if (!user.works()) {
                setMode(table.folder.path(), 0700);
                GTEST_SKIP() << "root can't check files as an ordinary user here";
            }
            form.close();
        }
        const QStringList complaints = standardError.complaints();
        setMode(table.folder.path(), 0700);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(readStart(table.cashPath()), QByteArray(cash) + "\r\n1000\r\n");
        EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"});
        EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
        EXPECT_TRUE(table.dialogs.shown.empty());
    }
}

// Where nothing can be written the window still closes; the player is told which file and why,
// in a box in his language and on standard error, and the old file keeps the cash it held.
TEST(CashFile, NothingWritableClosesAndTellsThePlayer) {
    enum class Block {
        ReadOnlyFileAndFolder,
        NoFileInReadOnlyFolder,
        FolderOfThatName,
        FullDisk,
        FullDiskInReadOnlyFolder,      // the file is written over in place
        WriteCutShortInReadOnlyFolder, // ... and only its first bytes could be
        ReplaceRefused,                // a shared sticky folder where another user owns the file
        PlantedLink,                   // ... or another user's link to a file of the player's
        PlantedLinkInChain, // the player's own link to another user's link in a shared folder
        LinkToAPipe,        // the player's own link to a named pipe
    };
    const struct {
        Block block;
        bool danish;
        const char* what;
    } cases[] = {
        {Block::ReadOnlyFileAndFolder, false, "read-only file in a read-only folder"},
        {Block::NoFileInReadOnlyFolder, false, "no file in a read-only folder"},
        {Block::FolderOfThatName, true, "a folder of that name, in Danish"},
        {Block::FullDisk, true, "full disk, in Danish"},
        {Block::FullDiskInReadOnlyFolder, false, "full disk, writable file in a read-only folder"},
        {Block::WriteCutShortInReadOnlyFolder, true,
         "write cut short, writable file in a read-only folder, in Danish"},
        {Block::ReplaceRefused, false, "another user's file in a shared folder"},
        {Block::PlantedLink, true, "another user's link in a shared folder, in Danish"},
        {Block::PlantedLinkInChain, false,
         "the player's link to another user's in a shared folder"},
        {Block::LinkToAPipe, false, "the player's link to a named pipe"},
    };
    QStringList notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root can make a file another user's; the player is then "nobody".
        const bool planted = c.block == Block::PlantedLink || c.block == Block::PlantedLinkInChain;
        if ((c.block == Block::ReplaceRefused || planted || c.block == Block::LinkToAPipe) &&
            ::geteuid() != 0) {
            notRun.append(c.what);
            continue;
        }
        const bool inPlace = c.block == Block::FullDiskInReadOnlyFolder ||
                             c.block == Block::WriteCutShortInReadOnlyFolder;
        Table table;
        QTemporaryDir home;   // the player's own folder, where a planted link leads
        QTemporaryDir shared; // a folder anyone may add to, as /tmp
        const QString target = home.filePath("profile");
        const QByteArray saved("2350\r\n1000\r\n");
        if (c.block == Block::FolderOfThatName) {
            ASSERT_TRUE(QDir(table.folder.path()).mkdir("BlackJack.cash"));
        } else if (c.block == Block::PlantedLinkInChain) {
            writeFile(target, saved);
            setOwner(home.path(), AsOrdinaryUser::Nobody);
            setOwner(target, AsOrdinaryUser::Nobody);
            setMode(shared.path(), 01777);
            makeLink(target, shared.filePath("mine"), Daemon);
            setOwner(table.folder.path(), AsOrdinaryUser::Nobody);
            makeLink(shared.filePath("mine"), table.cashPath(), AsOrdinaryUser::Nobody);
        } else if (c.block == Block::LinkToAPipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
            setOwner(home.path(), AsOrdinaryUser::Nobody);
            setOwner(target, AsOrdinaryUser::Nobody);
            setOwner(table.folder.path(), AsOrdinaryUser::Nobody);
            makeLink(target, table.cashPath(), AsOrdinaryUser::Nobody);
        } else if (c.block == Block::PlantedLink) {
            writeFile(target, saved);
            setOwner(home.path(), AsOrdinaryUser::Nobody);
            setOwner(target, AsOrdinaryUser::Nobody);
            makeLink(target, table.cashPath(), Daemon);
            setMode(table.folder.path(), 01777);
        } else if (c.block != Block::NoFileInReadOnlyFolder) {
            table.writeCashFile(saved);
        }
        Form1& form = table.open();
        if (planted) {
            EXPECT_EQ(table.cash(), "1000") << "the link was followed";
            EXPECT_EQ(form.LoanDebt, 0);
        }
        form.show();
        if (c.danish)
            speakDanish(form);
        form.Label10->setCaption("9999");
        if (c.block == Block::ReadOnlyFileAndFolder)
            setMode(table.cashPath(), 0444);
        if (inPlace || c.block == Block::ReplaceRefused)
            setMode(table.cashPath(), 0666);
        if (c.block == Block::ReadOnlyFileAndFolder || c.block == Block::NoFileInReadOnlyFolder ||
            inPlace)
            setMode(table.folder.path(), 0555);
        if (c.block == Block::ReplaceRefused)
            setMode(table.folder.path(), 01777);

        bool closed = false;
        StderrCapture standardError;
        {
            std::optional<AsOrdinaryUser> user;
            std::optional<DiskFull> full;
            if (c.block != Block::FolderOfThatName && c.block != Block::FullDisk)
                user.emplace();
            if (c.block == Block::FullDisk || c.block == Block::FullDiskInReadOnlyFolder)
                full.emplace();
            if (c.block == Block::WriteCutShortInReadOnlyFolder)
                full.emplace(3);
            if (user && !user->works()) {
                setMode(table.folder.path(), 0700);
                GTEST_SKIP() << "root can't check files as an ordinary user here";
            }
            closed = form.close();
        }
        const QStringList complaints = standardError.complaints();
        setMode(table.folder.path(), 0700);

        EXPECT_TRUE(closed);
        EXPECT_FALSE(form.isVisible());
        if (c.block == Block::FolderOfThatName)
            EXPECT_TRUE(QFileInfo(table.cashPath()).isDir());
        else if (c.block == Block::NoFileInReadOnlyFolder)
            EXPECT_FALSE(table.cashFileExists());
        else if (c.block == Block::LinkToAPipe)
            EXPECT_TRUE(isPipe(target)) << "the pipe was replaced";
        else
            EXPECT_EQ(table.readCashFile(), saved);
        EXPECT_EQ(folderEntries(table).size(), c.block == Block::NoFileInReadOnlyFolder ? 0 : 1);

        ASSERT_EQ(complaints.size(), 1);
        EXPECT_TRUE(complaints[0].contains(table.cashPath())) << complaints[0].toStdString();
        ASSERT_EQ(table.dialogs.shown.size(), 1u);
        const MessageBox& box = table.dialogs.shown[0];
        const QStringList lines = box.text.split(u'\r');
        ASSERT_EQ(lines.size(), 3) << box.text.toStdString();
        EXPECT_EQ(lines[0],
                  c.danish ? "Dine penge kunne ikke gemmes!" : "Your cash could not be saved!");
        EXPECT_EQ(lines[1], (c.danish ? "Fil: " : "File: ") + table.cashPath());
        EXPECT_TRUE(lines[2].startsWith(c.danish ? QString::fromUtf8("Årsag: ") : "Reason: "));
        EXPECT_GT(lines[2].size(), 8) << "the reason is given";
        if (c.block == Block::NoFileInReadOnlyFolder) {
            EXPECT_EQ(lines[2].section(u' ', 1), QString::fromLocal8Bit(std::strerror(EACCES)))
                << "the folder can't take the file: the reason names that, not a missing file";
        }
        EXPECT_TRUE(complaints[0].endsWith(lines[2].section(u' ', 1)))
            << "the same reason on standard error";
        EXPECT_EQ(box.buttons, MessageBox::Buttons::Ok);
        EXPECT_EQ(box.icon, MessageBox::Icon::Critical);
        EXPECT_EQ(box.title, "Black Jack");
    }
    if (!notRun.isEmpty())
        GTEST_SKIP() << "not run: " << notRun.join(u", ").toStdString();
}

// A link the player may follow is read and written through, wherever it leads (he may keep the
// file on another disk): his own, the shared folder's owner's, or any in a folder not shared.
TEST(CashFile, LinkThePlayerMayFollowIsReadAndWrittenThrough) {
    const struct {
        uid_t owner;
        mode_t folderMode;
        bool targetFolderReadOnly; // then written over in place, through the link
        const char* what;
    } cases[] = {
        {AsOrdinaryUser::Nobody, 01777, false, "the player's own link in a shared folder"},
        {AsOrdinaryUser::Nobody, 01777, true, "... to a file in a folder he can't add to"},
        {0, 01777, false, "the shared folder's owner's link"},
        {Daemon, 0777, false, "another user's link in a folder anyone may add to, not sticky"},
        {Daemon, 01755, false, "another user's link in a sticky folder only its owner adds to"},
    };
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link another user's";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table table;
        QTemporaryDir home;
        const QString target = home.filePath("BlackJack.cash");
        writeFile(target, "2350\r\n1000\r\n");
        setOwner(home.path(), AsOrdinaryUser::Nobody);
        setOwner(target, AsOrdinaryUser::Nobody);
        makeLink(target, table.cashPath(), c.owner);
        setMode(table.folder.path(), c.folderMode);
        if (c.targetFolderReadOnly)
            setMode(home.path(), 0555);
        StderrCapture standardError;
        {
            AsOrdinaryUser user;
            if (!user.works()) {
                setMode(table.folder.path(), 0700);
                GTEST_SKIP() << "root can't check files as an ordinary user here";
            }
            Form1& form = table.open();
            EXPECT_EQ(table.cash(), "2350");
            EXPECT_EQ(form.LoanDebt, 1000);
            form.show();
            form.Label10->setCaption("50");
            form.close();
        }
        const QStringList complaints = standardError.complaints();
        setMode(table.folder.path(), 0700);
        EXPECT_EQ(readStart(target), "50\r\n1000\r\n");
        EXPECT_TRUE(QFileInfo(table.cashPath()).isSymLink());
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"BlackJack.cash"});
        EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
        EXPECT_TRUE(table.dialogs.shown.empty());
    }
}

// Another user makes and removes a link to a file of the player's, as fast as he can, in the
// shared folder where the player saves. Whether the game finds the link there or not, and
// whatever happens between its look and its write, the file the link leads to keeps its bytes
// and its mode; each save either lands in the folder or is refused and told.
TEST(CashFile, LinkComingAndGoingWhileSavingIsNeverWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as two other users";
    constexpr int Saves = 500;
    constexpr mode_t TargetMode = 0640;
    const QByteArray saved("2350\r\n1000\r\n");
    QTemporaryDir home;
    const QString target = home.filePath("profile");
    const auto putTargetBack = [&] {
        writeFile(target, saved);
        setMode(target, TargetMode);
        setOwner(target, AsOrdinaryUser::Nobody);
    };
    putTargetBack();
    setOwner(home.path(), AsOrdinaryUser::Nobody);
    Table table;
    setMode(table.folder.path(), 01777);

    const QByteArray linkTarget = QFile::encodeName(target);
    const QByteArray link = QFile::encodeName(table.cashPath());
    std::fflush(nullptr);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Daemon, Daemon, Daemon) != 0 ||
            ::setresuid(Daemon, Daemon, Daemon) != 0)
            ::_exit(1);
        for (;;) {
            ::symlink(linkTarget.constData(), link.constData());
            ::unlink(link.constData());
        }
    }
    const auto stopOther = [other] {
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    };
    struct stat entry {};
    const bool linkSeen =
        waitFor([&] { return ::lstat(link.constData(), &entry) == 0 && S_ISLNK(entry.st_mode); });
    if (!linkSeen) {
        stopOther();
        FAIL() << "the other user's link never showed";
    }

    int writtenThrough = 0, modeLost = 0, landed = 0;
    // Standard error goes to a file: a pipe would fill up with the refusals.
    QTemporaryFile told;
    ASSERT_TRUE(told.open());
    std::fflush(stderr);
    const int standardError = ::dup(STDERR_FILENO);
    ::dup2(told.handle(), STDERR_FILENO);
    for (int save = 0; save < Saves; ++save) {
        {
            AsOrdinaryUser user;
            if (!user.works()) {
                stopOther();
                ::dup2(standardError, STDERR_FILENO);
                GTEST_SKIP() << "root can't check files as an ordinary user here";
            }
            Form1& form = table.open();
            form.Label10->setCaption("9999");
            form.close();
        }
        if (readStart(target) != saved) {
            ++writtenThrough;
            putTargetBack();
        }
        if (::stat(linkTarget.constData(), &entry) != 0 || (entry.st_mode & 07777) != TargetMode) {
            ++modeLost;
            putTargetBack();
        }
        if (::lstat(link.constData(), &entry) == 0 && S_ISREG(entry.st_mode)) {
            ++landed;
            EXPECT_EQ(readStart(table.cashPath()), "9999\r\n0\r\n");
            ::unlink(link.constData()); // the other user can't, and the next save starts afresh
        }
    }
    stopOther();
    ::unlink(link.constData());
    std::fflush(stderr);
    ::dup2(standardError, STDERR_FILENO);
    ::close(standardError);
    told.seek(0);
    const qsizetype complaints = told.readAll().count("Black Jack: the cash could not be saved");
    setMode(table.folder.path(), 0700);
    std::printf("%d saves: %d written through the link, %d left the player's file with another "
                "mode, %d landed in the folder, %d refused\n",
                Saves, writtenThrough, modeLost, landed, int(table.dialogs.shown.size()));
    EXPECT_EQ(writtenThrough, 0) << "of " << Saves << " saves";
    EXPECT_EQ(modeLost, 0) << "of " << Saves << " saves";
    EXPECT_EQ(landed + int(table.dialogs.shown.size()), Saves) << "a save neither landed nor told";
    EXPECT_EQ(complaints, qsizetype(table.dialogs.shown.size()));
    EXPECT_TRUE(folderEntries(table).isEmpty()) << folderEntries(table).join(u' ').toStdString();
}

// A sync or a close that fails (a network folder whose quota ran out, or one that uploads at
// close) is a failed save, wherever the file is written: the player is told why, and the old file
// is put back, bytes and length, where it still can be. The new cash is shorter, so the file has
// been cut when the sync fails. A close that fails on the file written over in place comes too
// late to put anything back.
TEST(CashFile, FailedSyncOrCloseKeepsTheOldFileAndTellsThePlayer) {
    const struct {
        Failing call;
        bool readOnlyFolder;
        qint64 fileSize;
        const char* what;
    } cases[] = {
        {Failing::Sync, false, 12, "sync: a new file to replace the old one"},
        {Failing::Sync, true, 12, "sync: written over in place"},
        {Failing::Sync, true, HugeFile, "sync: written over in place, a file of 30 GB"},
        {Failing::Close, false, 12, "close: a new file to replace the old one"},
        {Failing::Close, true, 12, "close: written over in place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inChildProcess([&c] {
            Table table;
            const QByteArray saved("2350\r\n1000\r\n");
            table.writeCashFile(saved);
            ASSERT_TRUE(QFile::resize(table.cashPath(), c.fileSize));
            setMode(table.cashPath(), 0666);
            Form1& form = table.open();
            form.show();
            form.Label10->setCaption("50");
            // The player's own folder, or one he can't add files to.
            setMode(table.folder.path(), c.readOnlyFolder ? 0555 : 0777);
            StderrCapture standardError;
            {
                AsOrdinaryUser user;
                if (!user.works())
                    GTEST_SKIP() << "root can't check files as an ordinary user here";
                if (!failFromHereOn(c.call))
                    GTEST_SKIP() << "system calls can't be made to fail here";
                form.close();
            }
            const QStringList complaints = standardError.complaints();
            setMode(table.folder.path(), 0700);
            const bool putBack = c.call == Failing::Sync || !c.readOnlyFolder;
            if (putBack) {
                EXPECT_EQ(QFileInfo(table.cashPath()).size(), c.fileSize);
                EXPECT_EQ(readStart(table.cashPath(), saved.size()), saved);
            }
            EXPECT_EQ(folderEntries(table), QStringList{"BlackJack.cash"});
            const QString reason = QString::fromLocal8Bit(std::strerror(EIO));
            ASSERT_EQ(complaints.size(), 1);
            EXPECT_TRUE(complaints[0].contains(table.cashPath())) << complaints[0].toStdString();
            EXPECT_TRUE(complaints[0].endsWith(reason)) << complaints[0].toStdString();
            ASSERT_EQ(table.dialogs.shown.size(), 1u);
            EXPECT_TRUE(table.dialogs.shown[0].text.contains(table.cashPath()));
            EXPECT_TRUE(table.dialogs.shown[0].text.endsWith(reason))
                << table.dialogs.shown[0].text.toStdString();
        });
    }
}

// A session that ends saves before it closes the window (see main.cpp): no one is there to
// answer a box, so only standard error hears of a failure.
TEST(CashFile, SavedBeforeTheCloseShowsNoBox) {
    Table table;
    ASSERT_TRUE(QDir(table.folder.path()).mkdir("BlackJack.cash"));
    Form1& form = table.open();
    form.show();
    StderrCapture standardError;
    form.Form_Unload();
    EXPECT_TRUE(form.close());
    const QStringList complaints = standardError.complaints();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(complaints.size(), 1);
    EXPECT_TRUE(table.dialogs.shown.empty());
}

TEST(CashFile, ClosingDuringTheDealSavesTheCashWithoutThatRoundsStake) {
    Table table;
    table.writeCashFile("500\r\n0\r\n");
    table.open();
    table.stackRound({"10H", "9D"}, {"10S", "7C"});
    table->Command3->clickAsPlayer();
    table.advance(2500); // two cards out
    table.close();
    EXPECT_EQ(table.readCashFile(), "500\r\n0\r\n");
}

TEST(CashFile, ReadsOnlyAtStartUpAndWritesOnlyAtClose) {
    Table table;
    table.writeCashFile("500\r\n0\r\n");
    table.open();
    table.playRound(StoodOn17Against19);
    EXPECT_EQ(table.cash(), "490");
    EXPECT_EQ(table.readCashFile(), "500\r\n0\r\n"); // nothing saved after a round
    table.writeCashFile("1\r\n1\r\n");
    table.close();
    EXPECT_EQ(table.readCashFile(), "490\r\n0\r\n");
}

// A large cash stays digits through a win and a restart; an exponent would read back as 1.
TEST(CashFile, FifteenDigitCashStaysACashAfterAWin) {
    Table table;
    table.writeCashFile("999999999999999\r\n0\r\n");
    table.open();
    table.playRound(StoodOn19Against17);
    EXPECT_EQ(table.cash(), "1000000000000999");
    table.close();
    EXPECT_EQ(table.readCashFile(), "1000000000000999\r\n0\r\n");
    Table restarted;
    restarted.writeCashFile(table.readCashFile());
    restarted.open();
    EXPECT_EQ(restarted.cash(), "1000000000000999");
}

// Whatever cash the table shows after a round is saved, read back and shown again as the very
// same text and amount, however large it has grown.
TEST(CashFile, EveryCashARoundLeavesReadsBackAsItWasShown) {
    const QString largestDouble = QStringLiteral(
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
        "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
        "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
        "168738177180919299881250404026184124858368");
    const struct {
        QString file;
        const Round* round;
        QString shown;
        const char* what;
    } cases[] = {
        {"2350", &StoodOn17Against19, "2340", "an everyday cash"},
        {"\t250", &StoodOn19Against17, "260", "a tab before the cash"},
        {"12.75", &StoodOn19Against17, "22", "a fraction in the file: its whole part"},
        {"9007199254740992", &StoodOn19Against17, "9007199254741992",
         "2^53, past which doubles skip"},
        {"9007199254740993", &StoodOn17Against19, "9007199254739992", "an odd cash past 2^53"},
        {"999999999999999500", &StoodOn19Against17, "1000000000000000512",
         "growing past 18 digits"},
        {"999999999999999500", &NaturalAgainst17, "1000000000000001536",
         "a natural past 18 digits"},
        {"1000000000000000000000000000000", &StoodOn17Against19, "1000000000000000019884624838656",
         "thirty-one digits, too large for the bet to move"},
        {largestDouble, &StoodOn19Against17, largestDouble, "the largest cash a double holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table table;
        table.writeCashFile(c.file.toLatin1() + "\r\n0\r\n");
        table.open();
        table.playRound(*c.round);
        EXPECT_EQ(table.cash(), c.shown);
        const double amount = numberValue(table.cash());
        table.close();
        const QByteArray saved = table.readCashFile();
        EXPECT_EQ(saved, c.shown.toLatin1() + "\r\n0\r\n");

        Table restarted;
        restarted.writeCashFile(saved);
        restarted.open();
        EXPECT_EQ(restarted.cash(), c.shown);
        EXPECT_EQ(numberValue(restarted.cash()), amount);
        restarted.close();
        EXPECT_EQ(restarted.readCashFile(), saved);
    }
}
