#pragma once
// Client commissions per period: the commissions owed to clients in the four
// slots of a process's S_ServComissao row. The filter TF_ComiCliRelPre picks
// the processes into the session's tmp_Temp and flattens their slots into
// tmp_ComiCli, one row per commission, in two set-based statements run on
// the server; its list TF_ComiCliRel (TDM_Relat.qyComiCli, read on the
// session's connection because it lists a temporary table) opens a row's
// master in the trucking editor and, under right 21, the Excel options
// TF_ComiCliRelExcel, which add each commission client's beneficiaries from
// one join with CliFinanceiro.
//
// The period group, its presets, the period check, the lookups, the hand-over
// to the list, the master's opening and the right test are the period
// report frame's (periodo/RelatorioPeriodo.h, periodo/RelatorioFrame.h).
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace db {
class Catalog;
enum class Engine;
class Query;
class TableLayout;
} // namespace db
namespace excel { class Sheet; }
namespace ui {
class DBGrid;
class DateEdit;
class RadioGroup;
} // namespace ui

namespace comicli {

// The search options, in the order of RG_Pesquisa.
enum Opcao { CliProcesso = 0, CliComissao, Vendedor, Customer, RefCliente, Conhecimento, Todos };
// RG_Periodo, RG_ComiPgto and RG_Situacao.
enum Periodo { DataProcesso = 0, DataPagamento };
enum Pagamento { EmAberto = 0, Pagas, Ambas };
enum Situacao { StandBy = 0, Aprovado, Branco, TodasSituacoes };

// The filter's choices as a search.
struct Escolha {
    QString tipo = QStringLiteral("truck");
    int periodo = DataProcesso;
    QDate de;
    QDate ate;
    int pagamento = Ambas;
    int situacao = TodasSituacoes;
    int opcao = Todos;
    int codigo = 0;  // the record the lookup of options 0 to 3 chose
    QString texto;   // the typed value of options 4 and 5, compared whole
};

// The session's temporary tables of the report (declared by TDM_Relat).
const db::TableLayout& LayoutTemp();
const db::TableLayout& LayoutComiCli();

// Writes into `q` the statement that fills tmp_Temp with the processes that
// have at least one commission passing each choice, every value bound.
void EscreveSelecao(const Escolha& e, db::Query& q);
// Writes into `q` the statement that flattens tmp_Temp into tmp_ComiCli: the
// four slots unpivoted, each slot tested again by the same choices.
void EscreveAchatamento(const Escolha& e, db::Query& q);
// Drops and creates both tables and runs both statements on the session's
// connection.
void Monta(const Escolha& e);
// The statement the list reads: process order, slot 1 to 4 within one.
QStringList SqlLista();
// The statement the Excel options write from on SQLite: the list's rows in
// its order, the columns the sheet writes and each commission client's
// beneficiaries.
QStringList SqlPlanilha();
// The index in the list's order that Monta adds to tmp_ComiCli on SQLite
// once it is filled; empty on PostgreSQL.
QString SqlOrdemLista(db::Engine engine);

} // namespace comicli

class TF_ComiCliRel;

class TF_ComiCliRelPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ComiCliRelPre(QWidget* owner = nullptr);
    ~TF_ComiCliRelPre() override;

    QLineEdit* Ed_Tipo;
    QGroupBox* GB_RO;
    QLabel* L_Tipo;
    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Nome;
    QToolButton* SB_Chama;
    QLineEdit* Ed_Nome;
    QLineEdit* Ed_Codi;
    ui::RadioGroup* RG_Periodo;
    QGroupBox* GB_Periodo;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_ComiPgto;
    ui::RadioGroup* RG_Situacao;
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_PesquisaClick();
    void SB_ChamaClick();
    void SB_IniciarClick();

    comicli::Escolha Filtro() const;
};

class TF_ComiCliRel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ComiCliRel(QWidget* owner = nullptr);
    ~TF_ComiCliRel() override;

    QLabel* Label3;
    QLabel* Label2;
    QLabel* Label4; // "De:"
    QLabel* L_De;
    QLabel* Label5; // "Até:"
    QLabel* L_Ate;
    QGroupBox* GB_Quant;
    QLabel* L_Qt;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_AbrirProcesso;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_AbrirProcessoClick();
    void SB_ExcelClick();
};

class TF_ComiCliRelExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ComiCliRelExcel(QWidget* owner = nullptr);

    QLabel* Label3; // "De:"
    QLabel* Label5;
    QLabel* Label4; // "Até:"
    QLabel* Label6;
    QGroupBox* GB_Quant;
    QLabel* L_Qt;
    QGroupBox* GroupBox2;
    QCheckBox* CB_House;
    QCheckBox* CB_Status;
    QCheckBox* CB_Valor;
    QCheckBox* CB_Paga;
    QCheckBox* CB_Comi;
    QCheckBox* CB_Conhe;
    QCheckBox* CB_Benef;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void SB_ExcelClick();
    // The head, the titles of the ticked boxes and one row per commission of
    // TDM_Relat.qyComiCli.
    void MontaPlanilha(excel::Sheet& s);
};

void registraTelasComiCli();
