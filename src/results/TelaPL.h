#pragma once
// The pieces both P/L detail screens build alike: the amount panels, the
// groups of Original and Aberto rows by currency, the single totals with the
// local sign, the audit box over a result sheet, the figures as the panels
// show them and the result's colour; and TelaPL, the screen shell both are.
#include "data/Moedas.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "results/CalculoPL.h"

#include <QList>
#include <QMap>
#include <QPair>

#include <functional>
#include <QString>
#include <QStringList>

class QColor;
class QFrame;
class QToolButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QWidget;
namespace db {
class Connection;
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
}

namespace pl {

// An amount as the panels show it: "###,###,##0.00" and a trailing blank.
QString valorPainel(double v);
// The text colour of a widget.
void pinta(QWidget* w, const QColor& cor);

// The audit date of a result sheet and its stamp, read-only but the date.
struct Auditoria {
    QGroupBox* caixa = nullptr;
    ui::DBEdit* data = nullptr;
    ui::DBEdit* usuario = nullptr;
    ui::DBEdit* usuData = nullptr;
    ui::DBEdit* usuHora = nullptr;
};
Auditoria caixaAuditoria(QWidget* dono, db::DataSource* ds);

// The tool bar of a P/L detail: the audit navigator (Edit, Post, Cancel),
// "Calcular", the hidden "Relatório" of the period report, "Impressão" and
// "PDF" (off until a calculation), "Calendário", "Calculadora", "Fechar".
// The panel takes the focus before every navigator action, so that the audit
// date being typed has reached the row.
struct Cliques {
    std::function<void()> calcular, relatorio, impressao, pdf, fechar;
};
struct Barra {
    QFrame* painel = nullptr;
    ui::DBNavigator* navegador = nullptr;
    QToolButton* calcular = nullptr;
    QToolButton* relatorio = nullptr;
    QToolButton* impressao = nullptr;
    QToolButton* pdf = nullptr;
    QToolButton* calendario = nullptr;
    QToolButton* calculadora = nullptr;
    QToolButton* fechar = nullptr;
};
Barra barraPL(QWidget* dono, db::DataSource* ds, const QList<QWidget*>& rotulos, const Cliques& cliques);

// The result panel with its number, blue from zero up and red below, with
// its group, the situation label and the local sign; "Parcial" in red.
void mostraResultado(double resultado, const QString& situacao, QLabel* pResult, QLabel* situacaoLabel,
                     const QList<QWidget*>& grupo);

// The audit navigator's guard on a result sheet's query: right 40 for every
// action (refused silently after TemNivel's message); on a post of an edited
// row the audit stamp, then `posta` (the narrowed post and whatever the
// detail writes with it, in the navigator's unit).
void antesDaAuditoria(db::Query& folha, ui::DBNavigator::Button botao, const std::function<void()>& posta);

class Paineis {
public:
    // A right-aligned amount panel in a sunken frame.
    static QLabel* painel(QWidget* pai, const QString& nome);
    // L_Loc<n>, numbered in order unless `n` is given.
    QLabel* rotuloLocal(QWidget* pai, int n = 0);
    // A group of Original and Aberto rows: the side marks when given, the
    // currency captions (local sign when `local`, "US$", "Outras $") and the
    // panels p_<letra>_<Ori|Abe><LOC|USD|EUR>.
    QGroupBox* grupo(QWidget* dono, const char* nomeCaixa, const QString& titulo, const char* letra, bool local,
                     QLabel** marcas = nullptr);
    // A single panel in its group with the local sign `local`.
    QGroupBox* unico(QWidget* dono, const char* nomeCaixa, const QString& titulo, QLabel*& p, const char* nome,
                     int local, QHBoxLayout** linha = nullptr);
    void rotulaLocal(const QString& sigla);

    QMap<QString, QLabel*> paineis;
    QMap<QString, QLabel*> moedas;
    QMap<int, QLabel*> locais;
    QStringList ordem;

private:
    int proximoLocal_ = 1;
};

} // namespace pl

// The currencies a P/L detail groups by: the local one and the US dollar (0
// when none is flagged). One statement.
using MoedasPL = moeda::Marcadas;
inline MoedasPL PegaMoedasPL(db::Connection& c)
{
    return moeda::marcadas(c);
}
// The interactive check: each missing currency says so ("Necessário
// Cadastrar Moeda Local" / "... USD"); then both codes are 0 and false.
bool ConfereMoedasPL(MoedasPL& m, ui::MessageDlg& md);

// The shell of a P/L detail screen over a result sheet's row: the tool bar,
// the MASTER, HOUSES and INVOICE groups, the paid, received and settled
// totals, the result, the observation and the audit, and the handlers that
// run a calculation, show it and post the audit. A screen adds its own
// groups and says how it reads, which figures its panels show and how its
// audit is posted.
class TelaPL : public ui::Form {
    Q_OBJECT
public:
    QFrame* Panel1;
    QToolButton* SB_Calcular;
    QToolButton* SB_Relat; // hidden: the period report's run
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::DBNavigator* DBNavigator1;

    QGroupBox* GB_Master;
    QGroupBox* GB_Houses;
    QGroupBox* GB_Invoice;
    QGroupBox* GB_Finalizacao;
    QGroupBox* GB_Resultado;
    QLabel* p_M_Pag;
    QLabel* p_H_Rec;
    QLabel* p_I_Liq;
    QLabel* pFinalizacao;
    QLabel* pResult;
    QLabel* L_PT;
    QGroupBox* GB_Obs;
    QPlainTextEdit* M_Obs;
    QGroupBox* GB_Auditoria;
    ui::DBEdit* DB_Auditoria;
    ui::DBEdit* DB_AudUsuario;
    ui::DBEdit* DB_AudUsuData;
    ui::DBEdit* DB_AudUsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // A panel of a group by its name ("p_M_OriLOC", "p_I_AbeUSD", ...), the
    // currency caption above it, and every one in screen order.
    QLabel* Painel(const QString& nome) const { return paineis_.paineis.value(nome); }
    QLabel* MoedaDoPainel(const QString& nome) const { return paineis_.moedas.value(nome); }
    QStringList NomesPaineis() const { return paineis_.ordem; }
    // L_Loc<n> by its number; null for a number the screen does not have.
    QLabel* L_Loc(int n) const { return paineis_.locais.value(n); }

    virtual void RotulaMoedaLocal();
    void ZeraTotais();
    // False on a stop (interactive, with its message shown).
    bool PegaMoedas();
    void CalculaResultadoPL();
    virtual void MostraTotais();
    void LimpaZeros();

    void SB_CalcularClick();
    void SB_RelatClick();
    virtual void SB_PrintClick() = 0;
    virtual void SB_PdfClick() = 0;
    void SB_FecharClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);

protected:
    // `folha` is the result sheet's query the audit edits through `fonte`;
    // `modo` the status text of that sheet.
    TelaPL(QWidget* owner, const char* nome, db::Query& folha, db::DataSource& fonte, const QString& modo);

    // The building steps, in screen order: the tool bar (with `rotulos`
    // beside the buttons); the MASTER, HOUSES and INVOICE groups (with the
    // side marks of MASTER and HOUSES when given); the paid, received and
    // settled totals under the names given; the result; last the body, with
    // `antesObs` (when given) before the observation, which ends the
    // constructor.
    void montaBarra(const QList<QWidget*>& rotulos);
    void montaGrupos(QLabel** marcasMaster = nullptr, QLabel** marcasHouses = nullptr);
    // MASTER and HOUSES over INVOICE and `quarto`.
    QGridLayout* gradeGrupos(QWidget* quarto);
    QList<QGroupBox*> montaPagos(const char* pago, const char* recebido, const char* liquidada);
    void montaResultado();
    void montaCorpo(QGridLayout* grupos, QHBoxLayout* totais, QWidget* antesObs = nullptr);

    // The opening common to both screens: captions, nothing calculated, the
    // currencies checked; false on a stop.
    bool AbreTela();
    // The window title, the "Calcular" caption and the totals' titles in the
    // user's language.
    void RotulaTela(const QString& titulo);

    void Calcula(bool lote);
    void Status();

    // The screen's own: the calculation into its totals, answering its
    // memo lines; the totals back to nothing; the figures both screens have;
    // each amount panel with its figure (by default the MASTER, HOUSES and
    // INVOICE groups and the paid, received and settled totals); the open
    // lines after the memo; the audit's post (in the navigator's unit).
    virtual QStringList CalculaTotais(bool lote) = 0;
    virtual void ZeraCalculo() = 0;
    virtual const pl::TotaisComuns& Comuns() const = 0;
    virtual QList<QPair<QLabel*, double>> Valores() const;
    virtual QStringList EmAberto() const;
    virtual void PostaAuditoria() = 0;

    pl::Paineis paineis_;
    bool lote_ = false;
    bool erro_ = false;
    MoedasPL moedas;

private:
    db::Query& folha_;
    db::DataSource& fonte_;
    const QString& modo_;
    QList<QGroupBox*> pagos_;
};
