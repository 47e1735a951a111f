// Cash and bet: the cash is the text of Label10, the bet the value of HScroll1, shown in Label13.

#include "table/form1.h"
#include "toolkit/numbers.h"

double Form1::CashValue() const {
    return numberValue(Label10->caption());
}

void Form1::SetCash(double value) {
    Label10->setCaption(labelNumber(value));
}

void Form1::HScroll1_Change() {
    Label13->setCaption(labelNumber(HScroll1->value()));
}

void Form1::HScroll1_Scroll() {
    Label13->setCaption(labelNumber(HScroll1->value()));
}

void Form1::CapBet() {
    const int bet = HScroll1->value();
    const double cash = CashValue();
    // The bound keeps the capped bet inside the slider's 16 bits; a cash that large is above any
    // betting limit anyway.
    if (cash < bet && cash < 32500) {
        if (const auto capped = roundToInt16(cash))
            HScroll1->setValue(*capped);
    }
}
