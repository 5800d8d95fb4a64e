#pragma once
// The list of the charge classes found. In the mode "menu" it is the
// registration list: the user moves through the hits, opens the edit form on
// a class and exports the list with the ports of every class; in the mode
// "pegar" it is the class picker of the charge and cost screens, which reads
// the class on which the user confirmed.
#include "registrations/Registration.h"

#include "platform/db/Query.h"

class QGroupBox;

// The answer of the last showing: "OK" after "Confirmar", "cancela" after the
// close button; a new showing does not clear it.
extern QString RetornoConceito;

class TF_TxOutroClasseProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_TxOutroClasseProcura(QWidget* owner = nullptr);

    QLineEdit* EdTipo;        // hidden: "menu" or "pegar"
    QLineEdit* const EdOrder; // hidden: the locate word "nome", "num" or "ref"
    QToolButton* const SB_OK;
    QToolButton* SB_Conceito;
    QGroupBox* GB_Porto;
    QLabel* L_Porto;

    void FormShow() override;
    void SB_ConfirmaClick() override;
    void SB_CancelClick() override;
    void SB_ConceitoClick();
    // The grid's hint: the current class's name over the "Conceito" column.
    void DBGrid1MouseMove(const QPoint& pos);
    // The list's rows, each with the ports of its class after the taxes.
    void MontaPlanilha(excel::Sheet& sheet) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the edit form on the current row.
    void AbreClasse();
};
