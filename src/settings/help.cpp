// The help box behind the rules text.

#include "settings/texts.h"
#include "table/form1.h"

void Form1::Label11_Click() {
    MsgBox(LanguageText(Text::Help), MessageBox::Buttons::Ok, MessageBox::Icon::Information);
}
