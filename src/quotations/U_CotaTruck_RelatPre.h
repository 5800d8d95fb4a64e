#pragma once
// The filter of the quotations per period, on the period report frame: a
// search key (a number typed as its start, or a registration chosen through
// its lookup), the period of inclusion or of transfer, the status, the
// follow-up dates, the trip type and the order. The search goes into
// TDM_Relat.qyCota and its list TF_CotaTruck_Relat shows it. Every branch's
// quotations are listed.
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace relatorio {
// The quotations report as the frame runs it.
const Descricao& DescricaoCotas();
} // namespace relatorio

// The search as the filter's choices give it.
struct FiltroCotaRelat {
    enum Chave { Cotacao, Cliente, Vendedor, Customer, OriLocal, DesLocal, OriTerminal, DesTerminal, FollowNome, Todos };
    enum Data { Inclusao, Transferencia, TodasDatas };
    int chave = Todos;
    QString numero; // the start of a number (key "Cotação")
    int codigo = 0; // the registration chosen (keys 1 to 8)
    int data = TodasDatas;
    QDate de;
    QDate ate;
    int situacao = 3; // "Cota", "Book", "Canc", every status
    // "Vencidas", "Hoje", "Todos", "Ate", "Periodo"; anything else: no condition.
    QString follow;
    QDate hoje; // the server date, for "Vencidas" and "Hoje"
    QDate dtDe;
    QDate dtAte;
    int viagem = 3; // "imp", "exp", "nac", every trip type
    int ordem = 0;  // number, client name
};

// Writes the search into `q` from the description's lines: key, period,
// status, trip type, follow-up, order, every value bound.
void MontaPesquisaCotaRelat(const FiltroCotaRelat& f, db::Query& q);

class TF_CotaTruck_RelatPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_CotaTruck_RelatPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Pesquisa; // the frame's option group
    QToolButton* SB_Chama;       // its lookup button
    QLabel* Ed_Codi;             // the chosen code, hidden
    QGroupBox* GB_Periodo;
    ui::RadioGroup* RG_Situacao;
    ui::RadioGroup* RG_Viagem;
    QCheckBox* CB_FollowUp;
    QLineEdit* EdFollow; // the follow-up kind, hidden

    // The follow-up dates of the chooser.
    QDate DtDe;
    QDate DtAte;

    void FormShow() override;
    void RG_DataClick();
    void RG_PesquisaClick() { RG_OpcaoClick(); }
    void SB_ChamaClick() { SB_PesqClick(); }
    void CB_FollowUpClick();

    void RG_OpcaoClick() override;
    void SB_PesqClick() override;

    // The choices of the screen as a search (the server date read first).
    FiltroCotaRelat Filtro() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    bool ConfereFiltro() override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};
