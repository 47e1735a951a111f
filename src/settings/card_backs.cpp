// The card-back chooser: the card-back button opens it and a choice sets the current back.

#include "table/form1.h"

void Form1::OpenBackChooser() {
    Frame4->show(); // only a choice closes it again
}

void Form1::Picture1_Click(int index) {
    if (index >= FirstChoice && index <= LastChoice) {
        // The chosen design becomes the current back, in the deck slot and on the dealer's first
        // card, which is face down from here on whatever it showed.
        Picture1[CurrentBack]->takePictureOf(*Picture1[index]);
        Picture1[Deck]->takePictureOf(*Picture1[CurrentBack]);
        Picture1[0]->takePictureOf(*Picture1[CurrentBack]);
        Frame4->hide();
    } else if (index <= 4 || index == Deck) {
        TouchCard(index); // the dealer's card slots and the deck slot share the array
    }
}
