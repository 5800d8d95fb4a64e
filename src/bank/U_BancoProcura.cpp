/*
 * Lets the user pick a bank account from a modal list. EscolheBanco rebuilds and opens the shared
 * qyBanco with the active accounts the current branch and user may see, then runs the dialog,
 * whose grid is bound to the equally shared DS_Banco. The form hands back no value of its own: on
 * true, qyBanco is left open for the caller. A caller that had qyBanco open on other rows loses
 * them.
 */
#include "bank/U_BancoProcura.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The currency of an account without one, in a Brazilian installation, is
// the local sign: shown in the list only, never written to the account.
class MoedaDelegate : public ui::CentredDelegate {
public:
    using CentredDelegate::CentredDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const TF_Constantes& c = session().constantes();
        // A value of only spaces counts as blank too. When EdExterior is not "False", a blank
        // currency goes to the base delegate as it is.
        if (value.toString().trimmed().isEmpty() && c.EdExterior == u"False"_s)
            return c.EdLocSigla;
        return CentredDelegate::displayText(value, locale);
    }
};

} // namespace

TF_BancoProcura::TF_BancoProcura(QWidget* owner) : ui::Form(owner, "F_BancoProcura", u"Bancos Procura"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Bc_Numero"_s, u"Número"_s, 60), ui::gridColumn(u"Bc_Nome"_s, u"Nome"_s, 200),
                         ui::gridColumn(u"Bc_Agencia"_s, u"Agência"_s, 70),
                         ui::gridColumn(u"Bc_Conta"_s, u"Conta"_s, 100), ui::gridColumn(u"Bc_Moeda"_s, u"Moeda"_s, 50),
                         ui::gridColumn(u"Bc_Tipo"_s, u"Tipo"_s, 80)});
    // Column 4, counted from zero, is Bc_Moeda in the list above; reordering the columns means
    // changing this index.
    DBGrid1->setItemDelegateForColumn(4, new MoedaDelegate(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSource(&session().fin().DS_Banco);
    // Ctrl+Delete in the list deletes nothing.
    listKeys({DBGrid1});
    SB_Confirmar = named(new QPushButton(u"Confirmar"_s, this), "SB_Confirmar");
    SB_Fechar = named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {SB_Confirmar, SB_Fechar}) {
        // Otherwise Enter pressed in the dialog could trigger one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);
    connect(SB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    resize(600, 300);
    registerTexts();
}

void TF_BancoProcura::FormShow()
{
    session().fin().qyBanco.first();
}

void TF_BancoProcura::SB_ConfirmarClick() { accept(); }

void TF_BancoProcura::SB_FecharClick() { accept(); }

// Dismissing the form ends in accept like both buttons, so the dialog result cannot tell a
// confirmed choice from a closed window.
void TF_BancoProcura::reject() { accept(); }

namespace banco {

// True means only that there were accounts and the list was shown, however it was closed.
bool EscolheBanco(QWidget* owner, OrdemBancos ordem)
{
    const TF_Constantes& c = session().constantes();
    // Stays 0 when Portos has no "DIRETO" row, and the filter below then compares Bc_Porto with 0.
    int direto = 0;
    {
        db::Query p(&session().connection());
        p.SQL = QStringList{u"SELECT Po_Codigo from Portos"_s, u"where Po_Nome = :ppDir"_s};
        p.paramByName(u"ppDir"_s).setAsString(u"DIRETO"_s);
        p.open();
        if (!p.isEmpty())
            direto = p.fieldByName(u"Po_Codigo"_s).asInteger();
    }
    db::Query& q = session().fin().qyBanco;
    q.close();
    q.SQL = QStringList{u"SELECT * from Banco"_s, u"where Bc_Inativo = :ppIna"_s};
    q.paramByName(u"ppIna"_s).setAsBoolean(false);
    // Branch "DIRETO" sees every active account. For branch code 3 with direto 1, the list holds
    // accounts of ports 3 and 1 plus the ports SenhaPorto gives the user. The parentheses keep the
    // Bc_Inativo test applied to all three alternatives.
    if (c.EFilialNome != u"DIRETO"_s) {
        q.SQL << u"and (Bc_Porto = :ppPo"_s << u"or   Bc_Porto = :ppDi"_s
              << u"or Bc_Porto IN (SELECT SP_CodPorto from SenhaPorto where SP_CodSenha = :ppSen))"_s;
        q.paramByName(u"ppPo"_s).setAsInteger(c.EFilialCod.toInt());
        q.paramByName(u"ppDi"_s).setAsInteger(direto);
        q.paramByName(u"ppSen"_s).setAsInteger(c.EUsuCodigo.toInt());
    }
    // Bc_Numero breaks ties between accounts of the same name.
    q.SQL << (ordem == OrdemBancos::NomeNumero ? u"Order by Bc_Nome, Bc_Numero"_s : u"Order by Bc_Numero"_s);
    q.open();
    q.first();
    if (q.isEmpty()) {
        // After false qyBanco is closed, so the caller has no current account to read.
        q.close();
        session().fin().MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return false;
    }
    TF_BancoProcura p(owner);
    ui::showModal(p);
    return true;
}

} // namespace banco
