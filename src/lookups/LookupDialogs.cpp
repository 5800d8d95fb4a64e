/*
 * Carries the shared flow of the lookup dialogs: clear the one session query, let the dialog write
 * its statement, open and count, then take a single hit directly or let a list decide. The answer
 * travels as a word in a hidden edit, not as the modal result. A Dialogo closes the query when
 * destroyed, while a Lista leaves it open, so the row picked in a list survives until the lookup's
 * caller has read it.
 */
#include "lookups/LookupDialogs.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace chama {

// An exception leaving a destructor would end the program, so the close runs inside runGuarded.
Dialogo::~Dialogo()
{
    ui::runGuarded([] { consulta().close(); });
}

bool Dialogo::textoVazio(QLineEdit* texto, bool foca)
{
    if (!texto->text().isEmpty())
        return false;
    MD.execute(Tr(QStringLiteral("Digite Nome Total ou Parcial")), ui::mkInformation, PegaIdioma());
    if (foca)
        texto->setFocus();
    return true;
}

void Dialogo::pesquisaEmBranco()
{
    MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
}

void Dialogo::pesquisa(QLineEdit* texto, QLineEdit* resposta, const std::function<void(db::Query&)>& monta,
                       const std::function<bool(int hits)>& lista)
{
    if (textoVazio(texto))
        return;
    // The statement must be in place before the binding, because :Param exists only once monta has
    // written it. Typing "MAR" binds "MAR%", which matches values beginning with MAR.
    db::Query& q = novaConsulta();
    monta(q);
    // Only the program's own lines make the statement; the typed text is
    // bound, so a "%" typed works as the wildcard and as nothing else.
    if (!q.SQL.isEmpty())
        q.paramByName(QStringLiteral("Param")).setAsString(texto->text() + QLatin1Char('%'));
    const int hits = abreEConta();
    if (hits == 0) {
        pesquisaEmBranco();
        return;
    }
    // A single hit skips the list, since abreEConta has already made it current. When the list
    // answers false the dialog stays open with its typed text, ready for another search.
    if (hits > 1 && !lista(hits))
        return;
    resposta->setText(QStringLiteral("OK"));
    done(Accepted);
}

void Dialogo::monta(const QList<QWidget*>& acima, QToolButton* ok, QToolButton* fechar)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(fechar);
    auto* box = new QVBoxLayout(this);
    for (QWidget* w : acima)
        box->addWidget(w);
    box->addLayout(botoes);
}

void Lista::FormShow()
{
    if (localiza_)
        localiza_->setFocus();
    // The locate edit is optional, and a closed query has no first row to go to.
    db::Query& q = consulta();
    if (q.active())
        q.first();
}

// ---------------------------------------------------------------- pieces

db::Query& consulta()
{
    return session().geral().qyChama;
}

db::Query& novaConsulta()
{
    db::Query& q = consulta();
    q.close();
    q.SQL.clear();
    return q;
}

QLineEdit* oculto(QWidget* parent, const char* nome)
{
    // Starting with its own name, an answer edit reads neither "OK" nor "Abort" until someone
    // writes into it.
    auto* e = ui::named(new QLineEdit(QLatin1String(nome), parent), nome);
    e->setVisible(false);
    return e;
}

QLineEdit* maiusculas(QWidget* parent, const char* nome)
{
    auto* e = ui::named(new QLineEdit(parent), nome);
    ui::forceUpperCase(e);
    return e;
}

QGroupBox* grupo(QWidget* parent, const char* nome, const QString& titulo, QWidget* conteudo)
{
    auto* g = ui::named(new QGroupBox(titulo, parent), nome);
    conteudo->setParent(g);
    auto* box = new QHBoxLayout(g);
    box->addWidget(conteudo);
    return g;
}

QGroupBox* grupoQtde(QWidget* parent, const QString& titulo, QLabel*& L_Qte)
{
    // The label is created without a parent; grupo then gives it to the group box.
    L_Qte = ui::named(new QLabel, "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    return grupo(parent, "GroupBox1", titulo, L_Qte);
}

ui::DBGrid* grade(QWidget* parent, std::vector<ui::GridColumn> colunas)
{
    auto* g = ui::named(new ui::DBGrid(parent), "DBGrid1");
    g->setColumns(std::move(colunas));
    g->setDataSource(&session().geral().DS_Chama);
    return g;
}

void localiza(const QString& campo, const QString& texto, bool ignoraCaixa)
{
    db::Query& q = consulta();
    if (!q.active())
        return;
    db::LocateOptions o;
    o.caseInsensitive = ignoraCaixa;
    o.partialKey = true;
    q.locate(campo, {texto}, o);
}

void mostraCampos(ui::DBGrid& grid, const QStringList& campos)
{
    std::vector<ui::GridColumn> colunas = grid.columns();
    // Stops at the shorter of the two lists: with three columns and two fields, the third column
    // keeps its field.
    for (int i = 0; i < campos.size() && i < int(colunas.size()); ++i)
        colunas[size_t(i)].field = campos[i];
    grid.setColumns(std::move(colunas));
}

int abreEConta()
{
    db::Query& q = consulta();
    q.open();
    q.first();
    const int n = q.recordCount();
    // Goes back to the first row after the count, because a single hit is taken as the choice
    // without further positioning.
    q.first();
    return n;
}

QString mostraLista(QDialog& lista, QLabel& L_Qte, int hits, const QLineEdit& resposta)
{
    L_Qte.setText(QString::number(hits));
    ui::showModal(lista);
    // The text is returned however the list was closed, so the caller must judge by the word.
    return resposta.text();
}

bool executa(QDialog& dialogo, const QLineEdit& resposta, const std::function<void(db::Query&)>& le)
{
    ui::showModal(dialogo);
    if (resposta.text() != QLatin1String("OK"))
        return false;
    // Must run while the dialog still lives, as its destruction closes the query. Without a reader
    // the choice still counts as true.
    if (le)
        le(consulta());
    return true;
}

} // namespace chama
