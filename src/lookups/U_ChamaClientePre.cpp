/*
 * Asks for a client name, searches the chosen column through Dialogo::pesquisa and, for several
 * hits, opens the list TF_ChamaClienteProcura over the same query. One flag, taken when the search
 * starts, selects the filter, the order and the word given to the list, so these agree. The free
 * function wraps the dialog's life around the caller's reading of the row.
 */
#include "lookups/U_ChamaClientePre.h"

#include "lookups/U_ChamaClienteProcura.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

TF_ChamaClientePre::TF_ChamaClientePre(QWidget* owner)
    : Dialogo(owner, "F_ChamaClientePre", QStringLiteral("xxxxxxxxxxx"))
{
    RG_Pesq = new ui::RadioGroup(QStringLiteral("RG_Pesq"), QStringLiteral("Pesquisar Por:"),
                                       {QStringLiteral("Fantasia"), QStringLiteral("Nome")}, 2, this);
    // Set before the click handler is connected, so RG_PesqClick does not run during construction.
    RG_Pesq->setItemIndex(0);
    Edit1 = chama::maiusculas(this, "Edit1");
    GroupBox1 = chama::grupo(this, "GroupBox1", QStringLiteral("Digite Nome Total ou Parcial:"), Edit1);
    SB_OK = ui::textButton(this, "SB_OK", QStringLiteral("OK"), QStringLiteral("Iniciar Pesquisa"));
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Cancelar Pesquisa"));
    EditParam = chama::oculto(this, "EditParam");
    monta({RG_Pesq, GroupBox1}, SB_OK, SB_Fechar);
    resize(380, 170);

    connect(RG_Pesq, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesqClick(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_ChamaClientePre::FormShow()
{
    Edit1->setFocus();
}

void TF_ChamaClientePre::RG_PesqClick()
{
    // The typed text is kept, so the same text can be tried against the other column.
    Edit1->setFocus();
}

void TF_ChamaClientePre::SB_OKClick()
{
    // Index 1 is "Nome" and anything else counts as "Fantasia", following the order of the
    // captions given to RG_Pesq.
    const bool porNome = RG_Pesq->itemIndex() == 1;
    auto monta = [porNome](db::Query& q) {
        // Twenty columns, each under its own name.
        q.SQL << QStringLiteral("SELECT")
              << QStringLiteral("Cl_Codigo,   Cl_Nome,  Cl_End, Cl_Inscricao,")
              << QStringLiteral("Cl_Bairro,   Cl_Fanta, Cl_Est, Cl_Despachante,")
              << QStringLiteral("Cl_ContExpo, Cl_Cid,   Cl_Cgc, Cl_ContImpo,")
              << QStringLiteral("Cl_VendExpo, Cl_InscrMuni, Cl_VendImpo, Cl_EmailExpo,")
              << QStringLiteral("Cl_FoneExpo, Cl_FaxExpo, Cl_PrazoPgExp, Cl_PrazoPgImp")
              << QStringLiteral("from Cliente")
              << (porNome ? QStringLiteral("where Cl_Nome Like :Param") : QStringLiteral("where Cl_Fanta Like :Param"))
              // An inactive client is never offered.
              << QStringLiteral("and (Cl_Inativo is NULL") << QStringLiteral("or Cl_Inativo <> :ppIna)")
              << (porNome ? QStringLiteral("Order by Cl_Nome") : QStringLiteral("Order by Cl_Fanta"));
        // A null Cl_Inativo compared with <> does not yield true in SQL, so the statement needs
        // its separate NULL test to keep those clients. :Param is left to pesquisa, which binds it
        // after this returns.
        q.paramByName(QStringLiteral("ppIna")).setAsBoolean(true);
    };
    pesquisa(Edit1, EditParam, monta, [this, porNome](int hits) {
        TF_ChamaClienteProcura procura(this);
        // Filled before EditParam on purpose of order: this change fires EditNomeChange, which
        // finds the design text "EditParam" there, matches neither word and moves no cursor.
        procura.EditNome->setText(Edit1->text());
        procura.Label2->setText(Tr(porNome ? QStringLiteral("Ordenado por Nome") : QStringLiteral("Ordenado por Fantasia")));
        procura.EditParam->setText(porNome ? QStringLiteral("Nome") : QStringLiteral("Fanta"));
        // Every way out of the list but its cancel button is a choice.
        return chama::mostraLista(procura, *procura.L_Qte, hits, *procura.EditParam) != QLatin1String("Abort");
    });
}

void TF_ChamaClientePre::SB_FecharClick()
{
    // Any word but "OK" makes executa answer false; closing by the window frame leaves the design
    // text, with the same result.
    EditParam->setText(QStringLiteral("Fechar"));
    done(Rejected);
}

bool ChamaClientePre(QWidget* owner, const QString& titulo, const std::function<void(db::Query&)>& le)
{
    // The dialog lives on the stack and closes the shared query on return, so `le` has to take
    // what it needs from the row during its call.
    TF_ChamaClientePre f(owner);
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    return chama::executa(f, *f.EditParam, le);
}
