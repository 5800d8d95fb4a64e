#pragma once
// The trade terms with their English names, for a user choosing the term of
// a trucking master or a truck quotation: a small fixed window, centred on
// the screen, with only the close box. Every text is a fixed caption.
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;

class TF_Incoterms : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Incoterms(QWidget* owner = nullptr);

    static constexpr int kTermos = 14;

    QGroupBox* GroupBox1; // "Descrição:"
    // Each line: the code and its name; the first seven on the left, the
    // others on the right, top to bottom.
    QLabel* Codigo[kTermos];
    QLabel* Nome[kTermos];
};
