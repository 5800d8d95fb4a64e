#pragma once
// Billing notices without receipt, on the period report frame. The filter
// TF_NDEmitidaPre builds the session's tmp_NDEmi (one row per notice of the
// kind, with its process, charges and master) on the server and lists it
// through TDM_Relat.qyNDEmitida in TF_NDEmitida, which opens the notice's
// process and, under right 21, the Excel options TF_NDEmitidaExcel.
#include "reports/FiltroCobranca.h"
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace db {
class Connection;
class Query;
} // namespace db
namespace excel { class Sheet; }
namespace ui { class RadioGroup; }

namespace ndemitida {

// The date kinds and options, in the order of their radio items.
enum TipoData { DataProcesso, DataSaida, DataFinalizacao, DataCobranca, DataVencimento };
// The options are the billing reports' shared ones.
using TipoOpcao = filtrocobranca::Opcao;
using filtrocobranca::OpCliente;
using filtrocobranca::OpDespachante;
using filtrocobranca::OpFornecedor;
using filtrocobranca::OpRefHouse;
using filtrocobranca::OpRefMaster;
using filtrocobranca::OpTodos;

struct Pesquisa : filtrocobranca::Escolha {
    Pesquisa() { data = DataCobranca; }
    bool comRecibo = false;
};

// The 157 columns of tmp_NDEmi, in order.
const QStringList& Colunas();

// Writes into `q` the select of the notices `p` lists (the columns, joins and
// conditions of tmp_NDEmi), every value bound.
void EscreveSelecao(db::Query& q, const Pesquisa& p);

// Drops and builds tmp_NDEmi on `conn`: the notices of the kind that are not
// cancelled and pass the period and option once, and, unless `comRecibo`,
// still have a slot billed above zero without receipt or an unpaid
// open-ended line that points to them.
void MontaNDEmi(db::Connection& conn, const Pesquisa& p);

// The local value of a charge: Round(100 x amount x rate) / 100, halves to even.
double ValorLocal(double valor, double taxa);

// The kind word of the captions: "TRUCK", "DESPACHO", "SERVIÇO" (translated).
QString PalavraTipo(const QString& tipo);

const relatorio::Descricao& DescricaoNDEmitida();

} // namespace ndemitida

class TF_NDEmitidaPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_NDEmitidaPre(QWidget* owner = nullptr);
    ~TF_NDEmitidaPre() override;

    QLineEdit* EditNome;   // the frame's name edit
    QToolButton* SB_Chama; // the frame's lookup button
    QLabel* EditCodigo;    // the frame's hidden code
    QCheckBox* CB_Recibo;
    QLineEdit* Ed_Tipo;

    void FormShow() override;
    void RG_OpcaoClick() override;
    void SB_ChamaClick() { SB_PesqClick(); }
    void SB_PesqClick() override;
    void SB_IniciarClick() override;

    ndemitida::Pesquisa Escolhida() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;

private:
    QString palavra_;
};

class TF_NDEmitida : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_NDEmitida(QWidget* owner = nullptr);

    QLabel* LabFiltro; // the frame's first description line
    QLabel* L_Tipo;
    QToolButton* SB_Processo;

    void SB_ProcessoClick() { SB_AbrirClick(); }
    void SB_AbrirClick() override;
    void SB_ExcelClick() override;
};

class TF_NDEmitidaExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_NDEmitidaExcel(QWidget* owner = nullptr);

    QCheckBox *CBN_Cliente, *CBN_Data, *CBN_RefMaster, *CBN_RefHouse, *CBN_Vencto, *CBN_NrDoc, *CBN_Cobranca,
        *CBN_NotaFiscal;
    std::vector<QCheckBox*> CB_HouTx; // CB_HouTx1 .. CB_HouTx14
    QCheckBox* CB_New;
    QCheckBox* CBN_Todos;
    ui::RadioGroup* RG_Opcao;
    QLineEdit* EdQte;
    QLineEdit* EdFiltro;
    QToolButton* SB_Excel;
    QToolButton* SpeedButton1;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void CBN_TodosClick();
    void SB_ExcelClick();
    void SpeedButton1Click() { close(); }

    // Writes the head, one row per listed notice and the finish.
    void MontaPlanilha(excel::Sheet& s);
};

// Registers the screens the dispatcher and the list open by name.
void registraTelasNDEmitida();
