// The cash file, read once at start-up and written when the window closes.

#include "bank/cash_file.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A link in the cash file's place, and whether the game may go through it.
enum class Link { None, Followed, Refused };

// In a sticky folder anyone may add to (as /tmp), a link is followed only when the player or the
// folder's owner made it, as the kernel does where fs.protected_symlinks is on: otherwise another
// user could point the game at any file of the player's.
Link linkAt(const QString& path) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return Link::None;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return Link::Refused;
    constexpr mode_t Shared = S_ISVTX | S_IWOTH;
    // An id no one has changes nothing and gives back the one the kernel checks files as.
    const auto player = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    const bool followed = (folder.st_mode & Shared) != Shared || entry.st_uid == player ||
                          entry.st_uid == folder.st_uid;
    return followed ? Link::Followed : Link::Refused;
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

void Form1::ReadCashFile() {
    const QString path = CashFilePath();
    if (linkAt(path) == Link::Refused || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const CashFileContents contents = parseCashFile(file.read(CashFileReadLimit));
    Label10->setCaption(contents.cash);
    LoanDebt = contents.debt;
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

// Writes the whole file; returns why it wasn't written, or the empty text.
QString saveCashFile(const QString& path, const QByteArray& bytes) {
    // Checked before QSaveFile opens the file: it follows a link by itself and replaces the target.
    const Link link = linkAt(path);
    if (link == Link::Refused)
        return systemError(EACCES); // as the kernel answers where it guards such folders
    // The new file is written beside the old one and replaces it in one step, so a failed write
    // (a full disk) leaves the saved cash as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Where no new file can be made beside it (a shared folder the player can't add files
        // to), the file itself is written over, where it is writable. A link slipped into a
        // plain file's place since the check is not followed.
        if (file.error() != QFileDevice::OpenError)
            return file.errorString();
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CLOEXEC | (link == Link::None ? O_NOFOLLOW : 0));
        if (fd < 0)
            return errno == ENOENT ? file.errorString() : systemError(errno);
        QString reason = writeInPlace(fd, bytes);
        if (::close(fd) != 0 && reason.isEmpty())
            reason = systemError(errno); // too late to put the old bytes back
        return reason;
    }
    // QSaveFile holds small writes in its buffer and would commit even when flushing them fails,
    // putting an empty file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString Form1::CashFilePath() const {
    return QDir(m_services.cashFolder).filePath(QStringLiteral("BlackJack.cash"));
}

void Form1::WriteCashFile() {
    m_saveFailure =
        saveCashFile(CashFilePath(), formatCashFile(Label10->caption(), LoanDebt)).simplified();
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
