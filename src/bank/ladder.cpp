// The betting-limit ladder: won rounds raise the bet slider's maximum as the cash climbs.

#include "table/form1.h"

namespace {
struct Rung {
    double cash; // reached by the cash
    int limit;   // the limit raised to this, while it is lower
};
// Tested from the top; a rung that fires lifts the limit past every rung below it.
const Rung ladder[] = {
    {50000, 10000}, {25000, 5000}, {10000, 2500}, {5000, 1000}, {2500, 500},
};
const Rung& topRung = ladder[0];

// The raise box; the new limit stands for %1.
const QString RaisedLimit =
    QStringLiteral("Congratulations!\rYour max allowed betting has been increased to %1 $.");
} // namespace

void Form1::ClimbLadder() {
    for (const Rung& rung : ladder) {
        if (CashValue() >= rung.cash && HScroll1->maximum() < rung.limit) {
            HScroll1->setMaximum(rung.limit);
            MsgBox(RaisedLimit.arg(rung.limit), MessageBox::Buttons::Ok,
                   MessageBox::Icon::Information);
        }
    }
}

void Form1::RestoreTopLimit() {
    if (CashValue() >= topRung.cash && HScroll1->maximum() < topRung.limit) {
        HScroll1->setMaximum(topRung.limit);
        HScroll1->setValue(1000);
    }
}
