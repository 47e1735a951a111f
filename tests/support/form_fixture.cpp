/*
 * Drives a real Form1 from tests through the Table's doubles. open() builds the window from the
 * manual scheduler, scripted dialogs, recorded sound, queued random source, fixed clock and
 * temporary folder. Rounds are stacked by queuing random values with stackDeck. They are then
 * played by clicking buttons as the player and advancing the scheduler. resultOf reads the visible
 * captions for comparison, and PrintTo shows them when a check fails.
 */
#include "support/form_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

// Suit comes from the last character and rank from the rest: "10S" gives suit 3 and rank 9, so
// 13*3+9 = 48; an unknown name such as "1S" throws.
int cardIndex(const QString& name) {
    static const QStringList ranks{"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};
    static const QString suits = QStringLiteral("HDCS");
    const int suit = static_cast<int>(suits.indexOf(name.right(1)));
    const int rank = static_cast<int>(ranks.indexOf(name.left(name.size() - 1)));
    if (suit < 0 || rank < 0)
        throw std::invalid_argument(name.toStdString());
    return 13 * suit + rank;
}

void speakEnglish(Form1& form) {
    form.Picture4[Form1::EnglishFlag]->clickAsPlayer();
}
void speakDanish(Form1& form) {
    form.Picture4[Form1::DanishFlag]->clickAsPlayer();
}

const PictureRef& faceOf(const Form1& form, const QString& card) {
    return form.Picture3[cardIndex(card)]->picture();
}

RoundResult resultOf(const Form1& form) {
    RoundResult r;
    r.status = form.Label5->caption();
    r.cash = form.Label10->caption();
    r.playerTotal = form.Label3->caption();
    r.dealerTotal = form.Label4->caption();
    r.won = form.Label9->caption();
    r.lost = form.Label8->caption();
    r.deckIndex = form.DeckIndex;
    // All five rank labels of each hand are read, so equality compares every slot.
    for (int i = 0; i < 5; ++i) {
        r.dealerRanks.append(form.Label1[i]->caption());
        r.playerRanks.append(form.Label2[i]->caption());
    }
    return r;
}

void PrintTo(const RoundResult& r, std::ostream* os) {
    *os << r.status.toStdString() << ", cash " << r.cash.toStdString() << ", player "
        << r.playerTotal.toStdString() << " (" << r.playerRanks.join(' ').toStdString()
        << "), dealer " << r.dealerTotal.toStdString() << " ("
        << r.dealerRanks.join(' ').toStdString() << "), won " << r.won.toStdString() << ", lost "
        << r.lost.toStdString() << ", deck index " << r.deckIndex;
}

Table::Table() = default;
Table::~Table() = default;

Form1& Table::open() {
    // Each call builds a new window, replacing any earlier one held by m_form.
    m_form =
        std::make_unique<Form1>(Services{scheduler, dialogs, sound, random, clock, folder.path()});
    return *m_form;
}

QString Table::cashPath() const {
    return folder.filePath(QStringLiteral("BlackJack.cash"));
}

void Table::writeCashFile(const QByteArray& bytes) {
    QFile file(cashPath());
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the cash file fixture");
    file.write(bytes);
}

QByteArray Table::readCashFile() const {
    QFile file(cashPath());
    // A missing or unreadable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Table::cashFileExists() const {
    return QFileInfo(cashPath()).isFile();
}

void Table::close() {
    // Requires open() first, since m_form is null until then.
    m_form->close();
}

void stackDeck(QueuedRandom& random, const QStringList& cards) {
    std::vector<bool> used(52, false);
    auto queueIndex = [&random](int index) {
        // Each index is queued as the midpoint of its 1/52 slot: index 48 gives 48.5/52 ≈ 0.933,
        // away from the slot's edges.
        random.queue((static_cast<float>(index) + 0.5f) / 52.0f);
    };
    for (const QString& card : cards) {
        const int index = cardIndex(card);
        if (used[index])
            throw std::invalid_argument("card stacked twice: " + card.toStdString());
        used[index] = true;
        queueIndex(index);
    }
    // Unstacked cards follow in ascending index order, so all 52 values are queued.
    for (int index = 0; index < 52; ++index)
        if (!used[index])
            queueIndex(index);
}

void Table::stackDeck(const QStringList& cards) {
    ::stackDeck(random, cards);
}

void Table::stackRound(const QStringList& dealer, const QStringList& player,
                       const QStringList& rest) {
    // value() yields an empty string for a missing card, which cardIndex rejects by throwing.
    stackDeck(QStringList{dealer.value(0), dealer.value(1), player.value(0), player.value(1)} +
              rest);
}

void Table::startAndDeal() {
    m_form->Command3->clickAsPlayer();
    // Clicks start, then advances the clock 3500 ms in one step, firing every timer due by then.
    scheduler.advance(2000 + 3 * 500);
}

void Table::hitThenStand(int hits) {
    for (int i = 0; i < hits; ++i)
        m_form->Command1->clickAsPlayer();
    m_form->Command2->clickAsPlayer();
}

RoundResult Table::playRound(const Round& round) {
    stackRound(round);
    startAndDeal();
    hitThenStand(round.hits);
    runToIdle();
    return resultOf(*m_form);
}

void Table::runToIdle() {
    // Each step jumps straight to the next timer, and the 1000-step bound stops a timer that keeps
    // rescheduling from looping forever.
    for (int step = 0; step < 1000 && !scheduler.idle(); ++step)
        scheduler.advance(scheduler.nextDue());
}

QString Table::status() const {
    return m_form->Label5->caption();
}
QString Table::cash() const {
    return m_form->Label10->caption();
}

QStringList Table::boxTexts() const {
    QStringList texts;
    for (const auto& box : dialogs.shown)
        texts.append(box.text);
    return texts;
}

QStringList listEntries(const ListBox& list) {
    QStringList entries;
    // Reading stops at the first empty entry, so entries after a gap are not returned.
    for (int i = 0; !list.list(i).isEmpty(); ++i)
        entries.append(list.list(i));
    return entries;
}
