// The card-back chooser: the card-back button opens it and a choice sets the current back.

#include "table/form1.h"

void Form1::OpenBackChooser() {
    Frame4->show(); // only a choice closes it again
}

void Form1::Picture1_Click(int index) {
    if (index >= 6 && index <= 10) {
        // The chosen design becomes the current back, in the deck slot and on the dealer's first
        // card, which is face down from here on whatever it showed.
        Picture1[5]->takePictureOf(*Picture1[index]);
        Picture1[11]->takePictureOf(*Picture1[5]);
        Picture1[0]->takePictureOf(*Picture1[5]);
        Frame4->hide();
    } else if (index <= 4 || index == 11) {
        TouchCard(index); // the dealer's card slots and the deck slot share the array
    }
}
