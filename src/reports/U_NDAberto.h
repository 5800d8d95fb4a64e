#pragma once
// Processes without billing notice, on the period report frame. The filter
// TF_NDAbertoPre selects the processes of one kind and period and builds the
// session's tmp_NDAberto on the server in one statement (one row per charge
// neither billed on a live notice nor received); TF_NDAberto lists it grouped
// per process through TDM_Relat.qyNDAbe, opens a row's process and, under
// right 21, writes the charges side by side into a workbook after the options
// of TF_NDAbertoExcel (original values only, or with the rates of a day).
#include "reports/FiltroCobranca.h"
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace db {
class Connection;
class Query;
class TableLayout;
} // namespace db
namespace excel { class Sheet; }
namespace ui {
class DateEdit;
class DBGrid;
class RadioGroup;
} // namespace ui

namespace ndaberto {

// The date kinds and options, in the order of their radio items.
enum TipoData { DataProcesso, DataSaida, DataFinalizacao };
// The options are the billing reports' shared ones.
using TipoOpcao = filtrocobranca::Opcao;
using filtrocobranca::OpCliente;
using filtrocobranca::OpDespachante;
using filtrocobranca::OpFornecedor;
using filtrocobranca::OpRefHouse;
using filtrocobranca::OpRefMaster;
using filtrocobranca::OpTodos;

struct Pesquisa : filtrocobranca::Escolha {};

// The layout of tmp_NDAberto: the ten columns of a charge row and its place
// within its process.
const db::TableLayout& LayoutNDAberto();

// Writes into `q` the select of the processes `p` picks (kind, period of the
// chosen date, option), every value bound.
void EscreveProcessos(db::Query& q, const Pesquisa& p);

// Writes into `q` the one statement that fills tmp_NDAberto from the
// processes `p` picks, every value bound.
void EscrevePreenchimento(db::Query& q, const Pesquisa& p);

// Drops and recreates tmp_NDAberto on `conn` and fills it from the processes
// `p` picks in one statement; false, with nothing built, when no process
// passes the filter.
bool MontaNDAberto(db::Connection& conn, const Pesquisa& p);

// The list's statement: one row per process of tmp_NDAberto, by code.
QStringList SqlListaNDAberto();

// One charge of a process, as the sheet writes it.
struct Encargo {
    QString nome;
    double valor = 0;
    QString moeda;
};

// The local value of a charge: amount x rate, unrounded.
double ValorLocal(double valor, double taxa);

// The total of a process at the rates of a day (by currency symbol, exactly
// as stored): the unrounded sum of its local values, and whether a charge
// found no rate, in which case the total is not shown.
struct TotalProcesso {
    double total = 0;
    bool semTaxa = false;
};
TotalProcesso Total(const std::vector<Encargo>& encargos, const QHash<QString, double>& taxas);

const relatorio::Descricao& DescricaoNDAberto();

// The rates TDM_Geral.qyTxDet holds now, by currency symbol.
QHash<QString, double> TaxasCarregadas();

} // namespace ndaberto

class TF_NDAbertoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_NDAbertoPre(QWidget* owner = nullptr);
    ~TF_NDAbertoPre() override;

    QToolButton* SB_Chama; // the frame's lookup button
    QLabel* Ed_Codi;       // the frame's hidden code
    QLineEdit* Ed_Tipo;
    QProgressBar* ProgressBar1;

    void FormShow() override;
    void RG_OpcaoClick() override;
    void SB_ChamaClick() { SB_PesqClick(); }
    void SB_PesqClick() override;
    void SB_IniciarClick() override;

    ndaberto::Pesquisa Escolhida() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;

private:
    QString palavra_;
    QString tituloBusca_; // the caption of the current option's lookup
};

class TF_NDAberto : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_NDAberto(QWidget* owner = nullptr);

    QLabel* Label5;    // the frame's start date
    QLabel* Label6;    // the frame's end date
    QLabel* LabFiltro; // the frame's first description line
    QToolButton* SB_Book;
    QLineEdit* Ed_Tipo;
    QProgressBar* ProgressBar1;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_BookClick() { SB_AbrirClick(); }
    void SB_AbrirClick() override;

    // The sheet: mode "sim" (`comTaxa`) adds the rate, the local value and
    // the process total, at the rates `taxas` by currency symbol.
    void MontaPlanilha(excel::Sheet& s, bool comTaxa, const QHash<QString, double>& taxas);

protected:
    void Exporta() override;
};

class TF_NDAbertoExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_NDAbertoExcel(QWidget* owner = nullptr);
    ~TF_NDAbertoExcel() override;

    ui::RadioGroup* RG_Opcao;
    ui::DateEdit* DateEdit1;
    QToolButton* SB_AbreTAxas;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_OK;
    QToolButton* SB_Cancela;
    QLineEdit* EditParam;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_AbreTAxasClick();
    void RG_OpcaoClick();
    void SB_OKClick();
    void SB_CancelaClick();
};

// Registers the filter the dispatcher opens by name.
void registraTelasNDAberto();
