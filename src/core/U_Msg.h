#pragma once
// The message store: hidden labels holding the common message texts, kept in
// the session language by the translator.
#include <QDialog>

class QLabel;

class TF_Msg : public QDialog {
    Q_OBJECT
public:
    TF_Msg();

    QLabel* Ms_ProbAtuliza;
    QLabel* Ms_Visualizar;
    QLabel* Ms_Editar;
    QLabel* Ms_Incluir;

    // The current caption of a message label.
    static QString caption(const QLabel* label);
};
