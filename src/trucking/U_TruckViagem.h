#pragma once
// The trip-type chooser every caller shares (the master search, the trucking
// editor, the truck quotation): item 0 "imp", 1 "exp", 2 "nac". A caller may
// preselect the stored code, shows the dialog and, when RetornoViagem reads
// "OK", takes the item chosen.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLabel;
class QToolButton;
namespace db {
class Query;
}
namespace ui {
class RadioGroup;
}

class TF_TruckViagem : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckViagem(QWidget* owner = nullptr);

    // "OK" after "Confirmar" with an item chosen; empty otherwise.
    QString RetornoViagem;

    ui::RadioGroup* RG_Viagem;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    // Checks the item of a stored code; any other code checks none.
    void preseleciona(const QString& codigo);
    // The code of the item chosen ("imp", "exp", "nac"), empty when none.
    QString codigo() const;

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();
    void reject() override;
};

// The code of a trip-type item, and the item of a code (-1 for none).
QString CodigoViagem(int item);
int ItemViagem(const QString& codigo);

// The dialog over the trip-type column `coluna` of `q`, which is being
// edited: the stored code preselected; a confirmed choice writes its code
// and shows the item's text in `rotulo`. True when a trip type was chosen.
bool EscolheViagem(QWidget* owner, db::Query& q, const QString& coluna, QLabel* rotulo);
