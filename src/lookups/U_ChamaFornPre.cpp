#include "lookups/U_ChamaFornPre.h"

#include "lookups/U_ChamaFornProcura.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The values are radio positions, 0 to 3, and must keep the order of the captions given to
// RG_Pesquisa.
enum Coluna { RazaoSocial, Fantasia, Cnpj, Todos };

} // namespace

TF_ChamaFornPre::TF_ChamaFornPre(QWidget* owner) : Dialogo(owner, "F_ChamaFornPre", QStringLiteral("Fornecedor"))
{
    RG_Pesquisa = new ui::RadioGroup(QStringLiteral("RG_Pesquisa"), QStringLiteral("Pesquisar Por:"),
                                           {QStringLiteral("Razão Social"), QStringLiteral("Fantasia"),
                                            QStringLiteral("C.N.P.J./C.P.F."), QStringLiteral("Todos")},
                                           2, this);
    // Set before the handler is connected, so the clearing in RG_PesquisaClick does not run here.
    RG_Pesquisa->setItemIndex(RazaoSocial);
    Edit1 = chama::maiusculas(this, "Edit1");
    GroupBox1 = chama::grupo(this, "GroupBox1", QStringLiteral("Digite Nome Total ou Parcial:"), Edit1);
    SB_OK = ui::textButton(this, "SB_OK", QStringLiteral("OK"), QStringLiteral("Consultar / Editar Fornecedor"));
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Cancelar Pesquisa"));
    EdCod = chama::oculto(this, "EdCod");
    EditParam = chama::oculto(this, "EditParam");
    monta({RG_Pesquisa, GroupBox1}, SB_OK, SB_Fechar);
    resize(400, 190);

    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

// A change of column discards the typed text, because a name is of no use as a tax number.
void TF_ChamaFornPre::RG_PesquisaClick()
{
    Edit1->clear();
    EdCod->clear();
    Edit1->setReadOnly(false);
    Edit1->setFocus();
}

void TF_ChamaFornPre::SB_OKClick()
{
    BuscaFornecedor();
}

void TF_ChamaFornPre::BuscaFornecedor()
{
    SB_OK->setFocus();
    const int coluna = RG_Pesquisa->itemIndex();
    const QString texto = Edit1->text();
    // With false the focus is not sent back to the edit after the message and stays with the OK
    // button's request above.
    if (coluna != Todos && textoVazio(Edit1, false))
        return;

    db::Query& q = chama::novaConsulta();
    q.SQL << QStringLiteral("SELECT * from Fornecedor");
    switch (coluna) {
    case RazaoSocial:
        q.SQL << QStringLiteral("where Fo_Razao LIKE :ppPar");
        break;
    case Fantasia:
        q.SQL << QStringLiteral("where Fo_Fantasia LIKE :ppPar");
        break;
    case Cnpj:
        q.SQL << QStringLiteral("where Fo_Cnpj LIKE :ppPar");
        break;
    default:
        break; // "Todos": every supplier, whatever was typed
    }
    q.SQL << QStringLiteral("ORDER BY Fo_Razao");
    if (coluna != Todos)
        q.paramByName(QStringLiteral("ppPar")).setAsString(texto + QLatin1Char('%'));

    // The first row is current after the count, so a single hit needs no further step to be the
    // chosen one.
    const int hits = chama::abreEConta();
    if (hits == 0) {
        pesquisaEmBranco();
    } else if (hits == 1) {
        EditParam->setText(QStringLiteral("OK"));
    } else {
        TF_ChamaFornProcura procura(this);
        // Emptied so that "OK" can only come from what happens while the list is shown.
        procura.EditParam->clear();
        if (chama::mostraLista(procura, *procura.L_Qte, hits, *procura.EditParam) == QLatin1String("OK"))
            EditParam->setText(QStringLiteral("OK"));
    }
    // With no hits or a list left without "OK", the answer edit is unchanged and the dialog stays
    // open for another search.
    if (EditParam->text() == QLatin1String("OK"))
        done(Accepted);
}

void TF_ChamaFornPre::SB_FecharClick()
{
    // executa compares with "OK" exactly, so this word makes it return false without calling the
    // reader.
    EditParam->setText(QStringLiteral("abort"));
    done(Rejected);
}

bool ChamaFornPre(QWidget* owner, const QString& titulo, const std::function<void(db::Query&)>& le)
{
    TF_ChamaFornPre f(owner);
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    // The answer edit is read and `le` is run before `f` goes out of scope, whose destructor
    // closes the query.
    return chama::executa(f, *f.EditParam, le);
}
