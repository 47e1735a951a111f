// The cash file, read once at start-up and written when the window closes.

#include "bank/cash_file.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <QDir>
#include <QList>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/fsuid.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Lines end with CR LF; a CR alone or an LF alone (a file saved by another editor) ends one too.
QList<QByteArray> firstTwoLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size() && lines.size() < 2) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// A line of the file holds a plain decimal number: blanks around it, an optional minus, at least
// one digit, and an optional point with digits after it.
bool isPlainDecimal(const LeadingNumber& number) {
    return number.sign != u'+' && !number.whole.isEmpty() && number.rest.isEmpty();
}

QString readCash(const QString& line) {
    // Takes back every cash the game writes: the digits of a whole number, as long as it fits a
    // double (up to 309 digits), blanks around them kept as they stand.
    const LeadingNumber number = scanNumber(line);
    const std::optional<double> value = number.value();
    if (!isPlainDecimal(number) || !value)
        return CashFileContents().cash;
    if (number.sign == u'-')
        return QStringLiteral("0"); // broke: the loan shark can help
    if (number.point)
        return labelNumber(std::floor(*value));
    return line;
}

std::int32_t readDebt(const QString& line) {
    // A 32-bit debt has at most ten digits; fifteen leave room for leading zeros, and a longer run
    // of digits, which only damage can put there, is turned down before it is converted.
    const LeadingNumber number = scanNumber(line);
    if (!isPlainDecimal(number) || number.whole.size() > 15)
        return 0;
    return roundToInt32(number.value().value_or(0.0)).value_or(0);
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes it now; false when the close reports an error.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

constexpr char CashFileName[] = "BlackJack.cash";

// A folder held open for what is done inside it, which needs no right to read it. A link is
// followed only where `follow` says so.
Descriptor openFolder(int at, const char* name, bool follow = false) {
    return Descriptor(
        ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
}

// In a sticky folder anyone may add to (as /tmp), a link is followed only when the player or the
// folder's owner made it, as the kernel does where fs.protected_symlinks is on: otherwise another
// user could point the game at any file of the player's.
bool mayFollow(int folder, const struct stat& link) {
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return false;
    constexpr mode_t Shared = S_ISVTX | S_IWOTH;
    // An id no one has changes nothing and gives back the one the kernel checks files as.
    const auto player = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return (status.st_mode & Shared) != Shared || link.st_uid == player ||
           link.st_uid == status.st_uid;
}

// The text of a link, whatever its length.
std::optional<QByteArray> linkText(int folder, const QByteArray& name, qint64 size) {
    QByteArray text(qMax<qint64>(size, 64), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::readlinkat(folder, name.constData(), text.data(), text.size());
        if (got < 0)
            return std::nullopt;
        if (got < text.size())
            return text.left(got);
        text.resize(text.size() * 2);
    }
}

// Where the cash file is: the folder it is in, held open, and its name there, which is no link.
// Everything later is done against that folder, so nothing changed in a path after the look can
// lead the game elsewhere.
struct Place {
    Descriptor folder;
    QByteArray name;
    bool throughLink = false;
    bool exists = false;
    struct stat entry {}; // what the name held when it was looked at
    int error = 0;        // why the place can't be reached; 0 when it can
};

Place failedPlace(int error) {
    Place place;
    place.error = error;
    return place;
}

// Finds the cash file in its folder. Links are followed one by one here rather than by the
// kernel, so that the sticky folder rule holds for every link on the way, whatever the system's
// own settings.
Place findCashFile(const QByteArray& folderName) {
    constexpr int MostLinks = 40; // as the kernel's own limit
    Place place;
    place.folder = openFolder(AT_FDCWD, folderName.constData(), true); // as the game was given it
    if (!place.folder)
        return failedPlace(errno);
    QList<QByteArray> ahead{CashFileName};
    int links = 0;
    while (!ahead.isEmpty()) {
        const QByteArray name = ahead.takeFirst();
        const bool last = ahead.isEmpty();
        if (name.isEmpty() || name == "." || name == "..") {
            if (name == ".." && !(place.folder = openFolder(place.folder.get(), "..")))
                return failedPlace(errno);
            if (last)
                return failedPlace(EISDIR); // the path ends in a folder
            continue;
        }
        struct stat entry {};
        if (::fstatat(place.folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                return failedPlace(errno);
            place.name = name;
            return place;
        }
        if (S_ISLNK(entry.st_mode)) {
            if (++links > MostLinks)
                return failedPlace(ELOOP);
            if (!mayFollow(place.folder.get(), entry))
                return failedPlace(EACCES); // as the kernel answers where it guards such folders
            const std::optional<QByteArray> target =
                linkText(place.folder.get(), name, entry.st_size + 1);
            if (!target)
                return failedPlace(errno);
            if (target->isEmpty())
                return failedPlace(ENOENT);
            if (target->startsWith('/') && !(place.folder = openFolder(AT_FDCWD, "/")))
                return failedPlace(errno);
            ahead = target->split('/') + ahead;
            place.throughLink = true;
            continue;
        }
        if (last) {
            place.name = name;
            place.exists = true;
            place.entry = entry;
            return place;
        }
        if (!S_ISDIR(entry.st_mode))
            return failedPlace(ENOTDIR);
        if (!(place.folder = openFolder(place.folder.get(), name.constData())))
            return failedPlace(errno);
    }
    return failedPlace(EISDIR);
}

} // namespace

CashFileContents parseCashFile(const QByteArray& bytes) {
    CashFileContents contents;
    const QList<QByteArray> lines = firstTwoLines(bytes);
    if (!lines.isEmpty())
        contents.cash = readCash(QString::fromLatin1(lines[0]));
    if (lines.size() > 1)
        contents.debt = readDebt(QString::fromLatin1(lines[1]));
    return contents;
}

QByteArray formatCashFile(const QString& cash, std::int32_t debt) {
    return cash.toLatin1() + "\r\n" + labelNumber(debt).toLatin1() + "\r\n";
}

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file's first bytes, up to `length`.
std::optional<QByteArray> readStart(int fd, qint64 length) {
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t now = ::pread(fd, bytes.data() + done, length - done, done);
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0)
            return std::nullopt;
        if (now == 0)
            break;
        done += now;
    }
    bytes.truncate(done);
    return bytes;
}

// A write that is cut short says why only when it is tried again.
bool writeStart(int fd, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::pwrite(fd, bytes.constData() + done, bytes.size() - done, done);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        done += now;
    }
    return true;
}

// Writes the bytes over the file's own without emptying it first, then cuts it to their length:
// the file is a few bytes, so writing over it needs no new space. A write, cut or sync that fails
// puts the old bytes and length back, in case some of the new ones got in.
QString writeInPlace(int fd, const QByteArray& bytes) {
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return systemError(errno);
    // Kept: the bytes the new ones cover, and at least as many as the game reads, so a file the
    // game wrote comes back whole; of a file grown to gigabytes, an undone cut leaves zeros past
    // what the game reads.
    const std::optional<QByteArray> old =
        readStart(fd, qMin<qint64>(file.st_size, qMax<qint64>(bytes.size(), CashFileReadLimit)));
    if (!old)
        return systemError(errno);
    // On the disk before the game ends, as a replaced file is; on a network folder a full quota
    // may show only at the sync.
    if (writeStart(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0)
        return {};
    const QString reason = systemError(errno);
    writeStart(fd, *old);
    ::ftruncate(fd, file.st_size);
    return reason;
}

// A name for the new file beside the old one that no one else uses: the old name and six
// random letters.
QByteArray newFileName(const QByteArray& name) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    [[maybe_unused]] auto got = ::getrandom(random, sizeof random, GRND_NONBLOCK);
    QByteArray result = name + '.';
    for (unsigned char byte : random)
        result += Letters[byte % (sizeof Letters - 1)];
    return result;
}

// Writes the new file beside the old one and renames it over the old one's name, all in the
// folder held open: a failed write (a full disk) leaves the saved cash as it was, and the rename
// replaces the name, never what a link there leads to. Returns a failed save's reason; the new
// file is then gone, and `cannotCreate` set when no new file could be made in the folder at all.
QString replaceFile(const Place& place, const QByteArray& bytes, bool& cannotCreate) {
    const int folder = place.folder.get();
    QByteArray temporary;
    Descriptor file;
    for (int tries = 0; !file && tries < 100; ++tries) {
        temporary = newFileName(place.name);
        // A new file gets what the player's umask leaves of read and write for all.
        file.reset(::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file) {
        cannotCreate = true;
        return systemError(errno);
    }
    // The old file's permissions go to the new one; synced, so the new cash is on the disk
    // before the old one's name is given to it.
    const bool written =
        writeStart(file.get(), bytes) &&
        (!place.exists || ::fchmod(file.get(), place.entry.st_mode & 0777) == 0) &&
        ::fsync(file.get()) == 0 && file.close() &&
        ::renameat(folder, temporary.constData(), folder, place.name.constData()) == 0;
    if (written)
        return {};
    const QString reason = systemError(errno);
    file.reset();
    ::unlinkat(folder, temporary.constData(), 0);
    return reason;
}

// Writes the whole file; returns why it wasn't written, or the empty text.
QString saveCashFile(const QByteArray& folderName, const QByteArray& bytes) {
    const Place place = findCashFile(folderName);
    if (place.error)
        return systemError(place.error);
    // Only a file is written through a link: a device, a pipe or a folder at its end is left
    // alone. Whatever stands in the file's own place is replaced, as a file would be.
    if (place.throughLink && place.exists && !S_ISREG(place.entry.st_mode))
        return QStringLiteral("The link leads to something that is not a file");
    // A file the player made read-only stays as it is.
    if (place.exists && !S_ISDIR(place.entry.st_mode) &&
        ::faccessat(place.folder.get(), place.name.constData(), W_OK,
                    AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return systemError(errno);
    bool cannotCreate = false;
    const QString reason = replaceFile(place, bytes, cannotCreate);
    if (!cannotCreate)
        return reason;
    // Where no new file can be made beside it (a shared folder the player can't add files to),
    // the file itself is written over, where it is writable.
    Descriptor file(
        ::openat(place.folder.get(), place.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!file)
        return errno == ENOENT ? reason : systemError(errno);
    QString inPlace = writeInPlace(file.get(), bytes);
    if (!file.close() && inPlace.isEmpty())
        inPlace = systemError(errno); // too late to put the old bytes back
    return inPlace;
}

} // namespace

void Form1::ReadCashFile() {
    // A missing file, a folder, a device or a pipe of that name, or a link the game may not
    // follow: the defaults stand.
    const Place place = findCashFile(m_services.cashFolder.name);
    if (place.error || !place.exists || !S_ISREG(place.entry.st_mode))
        return;
    const Descriptor file(::openat(place.folder.get(), place.name.constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const std::optional<QByteArray> bytes = readStart(file.get(), CashFileReadLimit);
    if (!bytes)
        return;
    const CashFileContents contents = parseCashFile(*bytes);
    Label10->setCaption(contents.cash);
    LoanDebt = contents.debt;
}

QString Form1::CashFilePath() const {
    return QDir(m_services.cashFolder.shown).filePath(QString::fromLatin1(CashFileName));
}

void Form1::WriteCashFile() {
    m_saveFailure =
        saveCashFile(m_services.cashFolder.name, formatCashFile(Label10->caption(), LoanDebt))
            .simplified();
    // A standard error nobody reads any more loses the line, nothing else.
    if (!m_saveFailure.isEmpty())
        std::fprintf(stderr, "Black Jack: the cash could not be saved to %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(CashFilePath())),
                     qPrintable(m_saveFailure));
}

void Form1::TellCashNotSaved() {
    if (!m_saveFailure.isEmpty())
        MsgBox(LanguageText(Text::CashNotSaved)
                   .arg(QDir::toNativeSeparators(CashFilePath()), m_saveFailure),
               MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
}
