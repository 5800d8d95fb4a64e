/*
 * Shows the prepared currency rates in a grid and answers "erro" through a global text, which is
 * set when the form is shown rather than when it closes.
 */
#include "billing/U_CustoTxPgto_New.h"

#include "data/U_DM_Geral.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// It outlives the form: empty until the first showing, it keeps its last value afterwards.
QString RetornoTxPgtoNew;

TF_CustoTxPgto_New::TF_CustoTxPgto_New(QWidget* owner) : ui::Form(owner, "F_CustoTxPgto_New", u"Taxa Pagamento"_s)
{
    L_Mensagem = unavailableNotice(this);
    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(4);
    const char* const campos[4][2] = {{"Ntp_Data", "Data"}, {"Mo_Sigla", "Moeda"}, {"Ntp_Taxa", "Taxa"}, {"Mo_Nome", "Moeda"}};
    for (size_t i = 0; i < 4; ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        colunas[i].title = QString::fromUtf8(campos[i][1]);
    }
    // Counted from 0, index 2 is Ntp_Taxa in campos; reordering that list means moving this format
    // with it.
    colunas[2].format = u"###,###,##0.000000"_s;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().geral().DS_TxNew);
    SB_Fechar = ui::named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    box->addWidget(DBGrid1, 1);
    box->addWidget(SB_Fechar, 0, Qt::AlignRight);
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    registerTexts();
}

void TF_CustoTxPgto_New::FormShow()
{
    recordUnavailable(u"TF_CustoTxPgto_New"_s, {});
    RetornoTxPgtoNew = u"erro"_s;
}
