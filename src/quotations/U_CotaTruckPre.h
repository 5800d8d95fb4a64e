#pragma once
// The quotation search: by number, date, requester, client, carrier, origin
// or destination, narrowed to one status and ordered by number, date or
// requester. It writes the search into TDM_Truck.qyCTRel and shows the
// hits in TF_CotaTruckProcura, one hit as several; "Incluir" opens the
// editor on no quotation. Every branch's quotations are searched.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace db { class Query; }
namespace ui { class RadioGroup; }

// One quotation search, as the filter's controls give it.
struct PesquisaCotacao {
    int opcao = 0;     // the item of RG_Pesquisa
    QString valor;     // options 0 and 2: the start of the value ("%" and "_" are wildcards)
    QDate data;        // option 1
    int codigo = 0;    // options 3 to 6: the code picked in the lookup
    int situacao = 3;  // the item of RG_Situacao: 0 "Cota", 1 "Book", 2 "Canc", 3 all
    int ordem = 0;     // the item of RG_Ordenar: 0 number, 1 date, 2 requester
};

// The steps that write the search into `q`, each adding its lines and
// binding its values: the statement's head (the query closed first), the
// option's condition, the status and the order. The order answers the
// column the list locates by typing: "numero" or "pedidapor".
void IniciaSQLPesquisaCotacao(db::Query& q);
void MontaFiltroPesquisaCotacao(db::Query& q, const PesquisaCotacao& p);
void MontaFiltroSituacaoCotacao(db::Query& q, const PesquisaCotacao& p);
QString MontaOrdemPesquisaCotacao(db::Query& q, const PesquisaCotacao& p);
// The four steps in their order; answers the locate mode.
QString MontaPesquisaCotacao(db::Query& q, const PesquisaCotacao& p);

class TF_CotaTruckPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Chama;
    // Hidden: the code of the row the lookup of options 3 to 6 chose.
    QLineEdit* Ed_Codi;
    ui::RadioGroup* RG_Situacao;
    ui::RadioGroup* RG_Ordenar;
    QToolButton* SB_Inclusao;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_PesquisaClick();
    void RG_OrdenarClick();
    void SB_ChamaClick();
    void SB_OKClick();
    void SB_InclusaoClick();
    void SB_FecharClick();

    void PegaClientePesquisaCotacao();
    void PegaTransportadoraPesquisaCotacao();
    // `titulo`: "Origem" or "Destino".
    void PegaLocalPesquisaCotacao(const QString& titulo);

    // The search the controls describe.
    PesquisaCotacao pesquisa() const;
};
