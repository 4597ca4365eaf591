// Änderung: Größe mit × und ÷
int größe = 3; // Latin-1 words
double fläche = breite × höhe; // × is no operator
