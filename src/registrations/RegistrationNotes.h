#pragma once
// The notes window of a registration (vehicles, drivers): one memo column of
// the record, kept on its own query of TDM_Cad1 whose update object writes
// only that column, so saving the notes never touches the rest of the row.
// The edit form opens it from its "Agenda" button while browsing; the window
// edits, saves or cancels the notes, records the change in the change
// history and shows the notes' change list.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DBMemo;
} // namespace ui

namespace cadastro {

using ui::DBNavigator;

class TF_Cadastro;

struct Agenda {
    db::Query* consulta = nullptr;    // the notes query (qyVeiAg)
    db::DataSource* fonte = nullptr;  // its data source
    const QString* modo = nullptr;    // its mode text
    QStringList sql;                  // the notes row of the code :pp1
    QString campoMemo;                // "Vei_Agenda"
    // The column of the record that names it above the memo and in the
    // notes' change list ("Vei_Descricao").
    QString campoTitulo;
    QStringList titulo;               // caption words, each translated, joined with " - "
    QString chaveHistorico;           // "U_VeiculoAgenda"
};

class TF_CadastroAgenda : public ui::Form {
    Q_OBJECT
public:
    ~TF_CadastroAgenda() override;

    QFrame* Panel1;
    ui::DBEdit* DBE_Titulo; // the record's name, read-only
    QToolButton* SB_Change; // "Alteração"
    DBNavigator* DBNavigator1; // Edit, Post and Cancel
    QPushButton* BB_Fechar;
    ui::DBMemo* DBMemo1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_ChangeClick();
    void BB_FecharClick();
    void DBNavigator1BeforeAction(DBNavigator::Button button);
    void DBNavigator1Click(DBNavigator::Button button);
    void MostraModo();
    bool FormCloseQuery() override;

protected:
    // `registro`: the edit form, whose current row the notes belong to.
    TF_CadastroAgenda(Agenda agenda, TF_Cadastro& registro);

private:
    QString codigo() const;
    Agenda ag_;
    TF_Cadastro& registro_;
};

// The "Agenda" button of an edit form: refused unless the form is browsing;
// opens the notes of the current record in the window `cria` makes (only for
// a saved record), then reads the record's query again, with its statement
// unchanged, and comes back to the same record.
void AbreAgenda(TF_Cadastro& form, const Agenda& agenda,
                const std::function<std::unique_ptr<QDialog>(TF_Cadastro&)>& cria);

} // namespace cadastro
