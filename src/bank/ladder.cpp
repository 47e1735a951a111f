// The betting-limit ladder: won rounds raise the bet slider's maximum as the cash climbs.

#include "table/form1.h"
#include "toolkit/numbers.h"

namespace {
struct Rung {
    double cash;
    int limit;
    const char* announcement;
};
// Tested from the top; a rung that fires lifts the limit past every rung below it.
const Rung ladder[] = {
    {50000, 10000, "Congratulations!\rYour max allowed betting has been increased to 10000 $."},
    {25000, 5000, "Congratulations!\rYour max allowed betting has been increased to 5000 $."},
    {10000, 2500, "Congratulations!\rYour max allowed betting has been increased to 2500 $."},
    {5000, 1000, "Congratulations!\rYour max allowed betting has been increased to 1000 $."},
    {2500, 500, "Congratulations!\rYour max allowed betting has been increased to 500 $."},
};
} // namespace

void Form1::ClimbLadder() {
    for (const Rung& rung : ladder) {
        if (numberValue(Label10->caption()) >= rung.cash && HScroll1->maximum() < rung.limit) {
            HScroll1->setMaximum(rung.limit);
            MsgBox(QString::fromUtf8(rung.announcement), MessageBox::Buttons::Ok,
                   MessageBox::Icon::Information);
        }
    }
}

void Form1::RestoreTopLimit() {
    if (numberValue(Label10->caption()) >= 50000 && HScroll1->maximum() < 10000) {
        HScroll1->setMaximum(10000);
        HScroll1->setValue(1000);
    }
}
