// The loan shark: a loan of 1000 when the cash is gone, the debt back with 25% added later.

#include "bank/loan.h"

#include "table/form1.h"
#include "toolkit/numbers.h"

#include <QApplication>

#include <cmath>
#include <limits>

namespace {
const QString SharkTitle = QStringLiteral("Black Jack - Loan Shark");
constexpr std::int32_t Loan = 1000;
} // namespace

// The sum is worked in double, so a debt near the 32-bit limit can't overflow: a debt of 1000 pays
// back 1250, and 1001 gives 1251.25, rounded down to 1251.
double loanPayback(std::int32_t debt) {
    return std::floor(debt * 1.25);
}

// With a debt of 1000 the cash must pass 2250, and exactly 2250 is not enough. A debt of 0 is
// never due.
bool loanRepaymentDue(std::int32_t debt, double cash) {
    return debt > 0 && cash > debt * 1.25 + 1000.0;
}

bool loanFits(std::int32_t debt) {
    // Subtracting on the right keeps the test itself from overflowing; a debt of exactly the
    // maximum less 1000 still fits.
    return debt <= std::numeric_limits<std::int32_t>::max() - Loan;
}

void Form1::Label15_Click() {
    // The offer is made only when the cash label reads exactly "0".
    if (Label10->caption() != QStringLiteral("0"))
        return;
    // A debt that can't grow by another loan gets no offer: nothing changes.
    if (!loanFits(LoanDebt))
        return;
    if (!MsgBox(QStringLiteral("Want to take a loan from our Casino bank?"),
                MessageBox::Buttons::YesNo, MessageBox::Icon::None, SharkTitle))
        return;
    Label10->setCaption(QStringLiteral("1000"));
    HScroll1->setValue(50);
    HScroll1->setMaximum(100);
    setForeColor(Label15, QApplication::palette().color(QPalette::Button)); // system button face
    // This can't overflow, because loanFits was checked before the offer.
    LoanDebt += Loan;
    MsgBox(QStringLiteral(
               "Just remember, we never forget a customer, and your dept with us is now : ") +
               messageNumber(LoanDebt),
           MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
}

void Form1::OfferLoanRepayment() {
    if (!loanRepaymentDue(LoanDebt, CashValue()))
        return;
    const double payback = loanPayback(LoanDebt);
    if (!MsgBox(QStringLiteral("We can see your economy is better now. Want to pay back loan?"),
                MessageBox::Buttons::YesNo, MessageBox::Icon::None, SharkTitle))
        return;
    MsgBox(QStringLiteral("Your dept was ") + messageNumber(LoanDebt) +
               QStringLiteral(" but we added 25% to that. So that makes ") +
               messageNumber(payback) + QStringLiteral(".\rNice doing business with you!"),
           MessageBox::Buttons::Ok, MessageBox::Icon::None);
    // A due repayment leaves the cash above 1000: with a debt of 1000 and cash of 2500, 1250 is
    // taken and 1250 stays.
    SetCash(CashValue() - payback);
    LoanDebt = 0;
}
