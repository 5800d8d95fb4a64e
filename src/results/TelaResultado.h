#pragma once
// The shell both result sheets are (a master's and a service process's): the
// top panel with the movement buttons and the sheet's navigator, the result
// with its currency, the close date, the stamp of the last change and the
// status bar; and the handlers they run alike over the sheet's row: the
// navigator's rights and save, the close date's right, moving to the next
// record and showing the stored row again.
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QList>
#include <QStringList>
#include <QMap>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;
namespace db {
class DataSource;
class UpdateSql;
} // namespace db
namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

class TelaResultado : public ui::Form {
    Q_OBJECT
public:
    ~TelaResultado() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_PL;
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QToolButton* SB_Fechar;

    QGroupBox* GB_Master;
    QGroupBox* GB_Mas;
    QGroupBox* GB_Hou;
    QGroupBox* GB_CC;
    QGroupBox* GB_PP;

    QGroupBox* GB_Resultado;
    ui::DBEdit* DBText1;                  // Cs_ResultTipo
    ui::DBEdit* DBEdit36;                 // Cs_ResultValor
    ui::DBLookupCombo* DBLookupComboBox4; // Cs_ResultMoeda
    QToolButton* SB_Calcular;
    QGroupBox* GB_Finaliza;
    ui::DBEdit* DBDateEdit1; // Cs_Finaliza
    QGroupBox* GB_Alteracao;
    ui::DBEdit* DB_Usuario;
    ui::DBEdit* DB_UsuData;
    ui::DBEdit* DB_UsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // The lines the calculation reads.
    db::Query qyMas;
    db::Query qyHou;
    db::Query qyNew;
    db::Query qyBusca;

    // True when the screen may close: browsing, or Yes to the question.
    bool FormCloseQuery() override;

    // The rights of an edit; before a save the sheet's own step, the stamp
    // and its history, then the post through the sheet's own columns, all in
    // the navigator's one unit.
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    // Entering the close date: only with right 29 while editing.
    bool DBDateEdit1Enter();

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_FecharClick();
    virtual void SB_CalcularClick() = 0;
    virtual void SB_PLClick() = 0;
    virtual void SB_PrintClick() = 0;
    virtual void SB_PdfClick() = 0;

    // The display formats of the boxes.
    virtual void FormataCamposResultado();
    // The colour of the result shown, from the stored Cs_ResultValor.
    void PintaResultado();
    // The sheet as the table holds it, shown again (none made).
    void MostraFolhaGravada();

protected:
    // The sheet a screen shows: its query, the source its boxes read, the
    // update object and table it posts through, the record it belongs to
    // (which the movement buttons move) and the status text.
    struct Folha {
        db::Query& query;
        db::DataSource& fonte;
        db::UpdateSql& up;
        QString tabela;
        db::Query& registro;
        db::Query& taxas;
        const QString& modo;
    };
    TelaResultado(QWidget* owner, const char* nome, const Folha& folha);

    // The building steps, in screen order: the panel's left part (movement
    // buttons, navigator, calendar and calculator), then its right part with
    // the screen's `botoes` before "Fechar"; a read-only box of a column; the
    // result group; last the foot: the result's layout with `taxas`, the
    // close date and the stamp (with the button listing the changes when
    // `listaAlteracoes`, answered), then the status bar.
    void montaPainel();
    void fechaPainel(const QList<QToolButton*>& botoes);
    ui::DBEdit* caixa(QWidget* pai, const char* nome, db::DataSource* fonte, const QString& campo);
    void montaResultado(const QString& titulo);
    QToolButton* montaRodape(QToolButton* taxas, bool listaAlteracoes);
    // The shared buttons' clicks and the navigator's events; ends the
    // constructor.
    void ligaBotoes();

    // Shows a stop and ends the handler.
    [[noreturn]] void Para(const QString& texto, int tipo);
    void Informa(const QString& texto);
    bool Navegando() const;
    // Informs "Tabela no Modo Editar ou Incluir." and answers false unless
    // the sheet browses.
    bool ConfereNavegando();
    void Status();
    // The sheet whose `coluna` holds `codigo`, read again; answers `codigo`.
    int LeFolhaDe(const QString& coluna, int codigo);
    // The box showing a column of the sheet; null for one not shown.
    ui::DBEdit* caixaDe(const QString& coluna) const { return caixas_.value(coluna); }

    // The screen's own: the sheet of the current record read again,
    // answering the record's code; the columns its save writes; whether the
    // record may move; what follows a move; the step before the stamp of a
    // save; the history row of an edit's save.
    virtual int LeFolha() = 0;
    virtual QStringList ColunasDaFolha(bool comCarimbo) const = 0;
    virtual bool PodeAndar() const = 0;
    virtual void MostraOutraFolha() = 0;
    virtual void AntesDoCarimbo() {}
    virtual void GravaHistorico() = 0;

private:
    void Anda(int movimento);

    Folha folha_;
    QMap<QString, ui::DBEdit*> caixas_;
};

// The rules both result sheets keep over their row. The columns a P/L detail
// writes of it: the audit date and the audit's own stamp.
QStringList ColunasAuditoriaResultado();
// A result sheet (`folha`, posting through `up` into `tabela`) saved by its
// own screen, through `colunas` of its own. Both saves match the audit as
// they read it, so a copy read before an audit never changes the audited
// figures; `releFolha` then reads the stored row again for the screen.
// The navigator's save: a refusal shows the update error, the stored row is
// shown and db::SilentAbort ends the navigator's unit.
void GravaFolhaEditada(db::Query& folha, db::UpdateSql& up, const QString& tabela, const QStringList& colunas,
                       const std::function<void()>& releFolha);
// The opening's save of an open sheet's figures: the close date is left as
// stored, and a sheet closed, audited or saved by another workstation since
// it was read is left alone without a message, the stored row shown.
// Answers whether the figures were saved.
bool GravaFolhaAbertura(db::Query& folha, db::UpdateSql& up, const QString& tabela, const QStringList& colunas,
                        const std::function<void()>& releFolha);

// Colours the kind and the value of a result by `valor` judged on its cents:
// blue above zero, red below, black at zero. Both result sheets show it so.
void PintaValorResultado(double valor, QWidget* tipo, QWidget* caixaValor);
// An edit of a result sheet (`folha` on its row): a closed one needs right
// 30, an audited one right 40; a refusal shows and throws db::SilentAbort.
void ConfereEdicaoResultado(db::Query& folha);
// Before a sheet's save: a close date changed without right 29, however it
// reached the box (typed, dropped, pasted), is refused with the right's
// message (db::SilentAbort); the row stays in edit.
void ConfereFechamentoResultado(db::Query& folha);
