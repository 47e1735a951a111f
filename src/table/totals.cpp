// Hand totals and the ace rule.

#include "table/totals.h"

#include "table/form1.h"

#include <vector>

// A label adds the points of each rank name it equals, so an empty label adds nothing. Aces count
// 11, and then one ace at a time drops to 1 while the total is over 21. For example, A, A and 9
// make 31, which drops to 21.
std::int16_t handTotal(std::span<const QString> rankLabels, const std::array<QString, 13>& names,
                       const std::array<std::int16_t, 13>& points) {
    int total = 0;
    int aces = 0;
    for (const QString& label : rankLabels) {
        if (label == names[0])
            ++aces;
        for (int rank = 0; rank < 13; ++rank)
            if (label == names[rank])
                total += points[rank];
    }
    for (int ace = 1; ace <= aces; ++ace)
        if (total > 21)
            total -= 10;
    return static_cast<std::int16_t>(total);
}

namespace {
// These are the captions of slots 0 to lastSlot, capped at five. A negative lastSlot gives none.
std::vector<QString> captions(const std::array<Label*, 5>& labels, int lastSlot) {
    std::vector<QString> texts;
    for (int i = 0; i <= lastSlot && i < 5; ++i)
        texts.push_back(labels[i]->caption());
    return texts;
}
} // namespace

void Form1::UpdatePlayerTotal() {
    PlayerTotal = handTotal(captions(Label2, PlayerLastSlot), RankNames, RankPoints);
    Label3->setCaption(QString::number(PlayerTotal));
    // Reaching 21 or more ends the player's turn at once, with or without a stand: both buttons
    // turn off and the dealer's turn starts.
    if (PlayerTotal >= 21) {
        PlayerDone = -1;
        Command1->setEnabled(false);
        Command2->setEnabled(false);
        StartDealerTurn();
    }
}

void Form1::UpdateDealerTotal() {
    DealerTotal = handTotal(captions(Label1, DealerLastSlot), RankNames, RankPoints);
    Label4->setCaption(QString::number(DealerTotal));
}
