/*
 * Runs one lookup dialog for many master tables, each described by a row of tipos(). The kind word
 * in EditParam selects the row; from it come the statement, the column shown in TF_ChamaProcura
 * and the columns read after a choice. OK passes pesquisa a callback that writes the statement and
 * another that shows the hits. ChamaPre wraps the whole exchange, and the Escolhe routines wrap
 * ChamaPre for callers that want a code and a name. A new kind needs a row in the table, and its
 * own routine if it is to be called that way.
 */
#include "lookups/U_ChamaPre.h"

#include "lookups/LookupDialogs.h"
#include "lookups/U_ChamaProcura.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// One kind: the lines of its statement around the optional inactive filter,
// its code and name columns and the title its own routine gives the lookup.
struct Tipo {
    // Compared exactly by tipo() and unique in the table, since the first match wins.
    const char* palavra;
    // Must already contain a where clause, because the inactive filter is added behind it with
    // "and (".
    QStringList inicio; // up to the LIKE test
    const char* inativo; // the flag column of the inactive filter, or null
    // Kept apart from the opening lines so that the filter can go in between: SQL wants the
    // conditions before Order by.
    QString ordem;
    const char* codigo;
    const char* nome;
    // The word before translation. It may hold accented letters ("País"), so it is read as UTF-8,
    // while the column names are plain ASCII and go through QLatin1String.
    const char* titulo;
};

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

const std::vector<Tipo>& tipos()
{
    // Built on the first call and kept until the program ends, so the pointers that tipo() returns
    // into it stay valid. The order of the rows is also the order of TiposChama.
    static const std::vector<Tipo> t = {
        {"perfil",
         {L("SELECT Pe_Codigo, Pe_Nome from S_CadSenhaPerfil"), L("where Pe_Nome Like :Param")},
         nullptr, L("Order by Pe_Nome"), "Pe_Codigo", "Pe_Nome", "Perfil"},
        {"vendedor",
         {L("SELECT Ve_Codigo, Ve_Fantasia from Vendedor"), L("where Ve_Fantasia Like :Param")},
         "Ve_Inativo", L("Order by Ve_Fantasia"), "Ve_Codigo", "Ve_Fantasia", "Vendedor"},
        {"pais",
         {L("SELECT Codigo, Pais from Bandeira"), L("where Pais Like :Param")},
         nullptr, L("Order by Pais"), "Codigo", "Pais", "País"},
        {"senha",
         {L("SELECT Sen_Codigo, Sen_Nome, Sen_Email from CadSenha"), L("where Sen_Nome Like :Param")},
         nullptr, L("Order by Sen_Nome"), "Sen_Codigo", "Sen_Nome", "Usuário"},
        {"fornecedor",
         {L("SELECT Fo_Fantasia, Fo_Codigo from Fornecedor"), L("where Fo_Fantasia Like :Param")},
         nullptr, L("Order by Fo_Fantasia"), "Fo_Codigo", "Fo_Fantasia", "Fornecedor"},
        {"porto",
         {L("SELECT Po_Nome, Po_Codigo from Portos"), L("where Po_Nome Like :Param")},
         nullptr, L("Order by Po_Nome"), "Po_Codigo", "Po_Nome", "Porto"},
        {"terminal",
         {L("SELECT Te_Nome, Te_Codigo from Terminal"), L("where Te_Nome Like :Param")},
         nullptr, L("Order by Te_Nome"), "Te_Codigo", "Te_Nome", "Terminal"},
        {"agente",
         {L("SELECT Ag_Fanta, Ag_Codigo from Agente"), L("where Ag_Fanta Like :Param")},
         nullptr, L("Order by Ag_Fanta"), "Ag_Codigo", "Ag_Fanta", "Agente"},
        {"cidade",
         {L("SELECT Ci_Codigo, Ci_Nome from Cidade"), L("where Ci_Nome Like :Param")},
         nullptr, L("Order by Ci_Nome"), "Ci_Codigo", "Ci_Nome", "Cidade"},
        {"motorista",
         {L("SELECT Mot_Codigo, Mot_Fanta, Mot_RiscoData,"), L("Mot_RiscoVigen from S_Motorista"),
          L("where Mot_Fanta Like :Param")},
         nullptr, L("Order by Mot_Fanta"), "Mot_Codigo", "Mot_Fanta", "Motorista"},
        // Only master agents: the rows that are their own master.
        {"agfinanc",
         {L("SELECT Ag_Codigo, Ag_Nome, Ag_Fanta, Ag_End, Ag_Bairro,"), L("Ag_Cid, Ag_Fone, Ag_Fax from Agente"),
          L("where Ag_AgMasterCod = Ag_Codigo"), L("and   Ag_Fanta Like :Param")},
         "Ag_Inativo", L("Order by Ag_Fanta"), "Ag_Codigo", "Ag_Fanta", "Agente"},
        {"aeroporto",
         {L("SELECT Ae_Codigo, Ae_Fanta from A_Aeroporto"), L("where Ae_Fanta Like :Param")},
         nullptr, L("Order by Ae_Fanta"), "Ae_Codigo", "Ae_Fanta", "Aeroporto"},
    };
    return t;
}

// The kind of a word; the comparison is exact ("Porto" is not a kind).
const Tipo* tipo(const QString& palavra)
{
    for (const Tipo& t : tipos())
        if (palavra == QLatin1String(t.palavra))
            return &t;
    return nullptr;
}

bool escolhe(const char* palavra, QWidget* owner, QString& codigo, QString& nome)
{
    // Dereferenced without a test: palavra must be a word of the table, as the literals passed by
    // the Escolhe routines are.
    const Tipo& t = *tipo(QLatin1String(palavra));
    // No inativo is passed on, so sellers and master agents come with the inactive rows filtered
    // out.
    return ChamaPre(owner, Tr(QString::fromUtf8(t.titulo)), QLatin1String(palavra), [&](db::Query& q) {
        // Runs while the chosen row is still current. Both columns are taken as text, whatever
        // their type in the table, and the references write straight into the caller's variables.
        codigo = q.fieldByName(QLatin1String(t.codigo)).asString();
        nome = q.fieldByName(QLatin1String(t.nome)).asString();
    });
}

} // namespace

QString ColunaNomeChama(const QString& palavra)
{
    // "porto" gives Po_Nome; "Porto" finds no row and gives an empty text.
    const Tipo* t = tipo(palavra);
    return t ? QLatin1String(t->nome) : QString();
}

QString ColunaCodigoChama(const QString& palavra)
{
    const Tipo* t = tipo(palavra);
    return t ? QLatin1String(t->codigo) : QString();
}

QStringList TiposChama()
{
    QStringList l;
    for (const Tipo& t : tipos())
        l << QLatin1String(t.palavra);
    return l;
}

TF_ChamaPre::TF_ChamaPre(QWidget* owner) : Dialogo(owner, "F_ChamaPre", QStringLiteral("xxxxxxxxx"))
{
    EditNome = chama::maiusculas(this, "EditNome");
    GroupBox1 = chama::grupo(this, "GroupBox1", QStringLiteral("Digite Nome Total ou Parcial:"), EditNome);
    SB_OK = ui::textButton(this, "SB_OK", QStringLiteral("OK"), QStringLiteral("Confirma"));
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Cancelar Pesquisa"));
    EditParam = chama::oculto(this, "EditParam");
    EdInativo = chama::oculto(this, "EdInativo");
    monta({GroupBox1}, SB_OK, SB_Fechar);
    resize(360, 120);

    // Enter in the name box does the same as the OK button.
    connect(EditNome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_ChamaPre::FormShow()
{
    EditNome->setFocus();
}

void TF_ChamaPre::MontaConsultaChama()
{
    // For "vendedor" the result is the SELECT line, "where Ve_Fantasia Like :Param", "and
    // (Ve_Inativo is NULL", "or Ve_Inativo <> :ppIna)" and "Order by Ve_Fantasia". The lines are
    // appended, so the statement must be empty on entry.
    db::Query& q = chama::consulta();
    const Tipo* t = tipo(EditParam->text());
    if (!t)
        return;
    q.SQL << t->inicio;
    // Two conditions: the kind has a flag column, and the caller did not ask for "relatorio". For
    // "porto" the text of EdInativo makes no difference.
    const bool filtraInativos = t->inativo && EdInativo->text() != QLatin1String("relatorio");
    if (filtraInativos) {
        const QString flag = QLatin1String(t->inativo);
        // The NULL test keeps rows whose flag was never set, since NULL <> true is not true in
        // SQL. The parentheses are needed because "and" binds tighter than "or": without them a
        // row could pass on its flag alone, whatever its name.
        q.SQL << QStringLiteral("and (") + flag + QStringLiteral(" is NULL")
              << QStringLiteral("or ") + flag + QStringLiteral(" <> :ppIna)");
    }
    q.SQL << t->ordem;
    // The name :ppIna occurs only in the filter lines, so it is set under the same condition and
    // after the text is complete.
    if (filtraInativos)
        q.paramByName(QStringLiteral("ppIna")).setAsBoolean(true);
}

void TF_ChamaPre::SB_OKClick()
{
    // The first callback writes the statement; the second gets the number of hits, shows them and
    // answers whether a row was taken.
    pesquisa(EditNome, EditParam, [this](db::Query&) { MontaConsultaChama(); }, [this](int hits) {
        // The copied text moves no cursor: the list does not know the kind yet.
        TF_ChamaProcura procura(this);
        procura.EditNome->setText(EditNome->text());
        procura.EditParam->setText(EditParam->text());
        // Replaces the grid's initial field with the name column of this kind, the one the
        // statement searches and sorts by.
        procura.MostraColuna(ColunaNomeChama(EditParam->text()));
        procura.setWindowTitle(windowTitle());
        // Compares with the exact word the list writes on confirmation; "Abort" makes the answer
        // false.
        return chama::mostraLista(procura, *procura.L_Qte, hits, *procura.EditParam) == QLatin1String("OK");
    });
}

void TF_ChamaPre::SB_FecharClick()
{
    // Replaces the kind word, so the opener can tell closing from a choice by the text alone.
    EditParam->setText(QStringLiteral("Fechar"));
    done(Rejected);
}

bool ChamaPre(QWidget* owner, const QString& titulo, const QString& tipo,
              const std::function<void(db::Query&)>& le, const QString& inativo)
{
    // f lives on the stack and is gone when this returns, so le has to copy what it needs from the
    // row.
    TF_ChamaPre f(owner);
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    f.EditParam->setText(tipo);
    // Only the exact word "relatorio" has an effect; another text leaves the filter on.
    if (!inativo.isEmpty())
        f.EdInativo->setText(inativo);
    return chama::executa(f, *f.EditParam, le);
}

// Each of these routines names its row by a literal that has to match a word in tipos(): a word
// renamed there must be renamed here too.
bool EscolhePerfil(QWidget* owner, QString& codigo, QString& nome) { return escolhe("perfil", owner, codigo, nome); }
bool EscolheVendedor(QWidget* owner, QString& codigo, QString& nome) { return escolhe("vendedor", owner, codigo, nome); }
bool EscolhePais(QWidget* owner, QString& codigo, QString& nome) { return escolhe("pais", owner, codigo, nome); }
bool EscolheSenha(QWidget* owner, QString& codigo, QString& nome) { return escolhe("senha", owner, codigo, nome); }
bool EscolheFornecedor(QWidget* owner, QString& codigo, QString& nome) { return escolhe("fornecedor", owner, codigo, nome); }
bool EscolhePorto(QWidget* owner, QString& codigo, QString& nome) { return escolhe("porto", owner, codigo, nome); }
bool EscolheTerminal(QWidget* owner, QString& codigo, QString& nome) { return escolhe("terminal", owner, codigo, nome); }
// Offers the rows of Agente with a matching name, without looking at the inactive flag or the
// master agent.
bool EscolheAgente(QWidget* owner, QString& codigo, QString& nome) { return escolhe("agente", owner, codigo, nome); }
bool EscolheCidade(QWidget* owner, QString& codigo, QString& nome) { return escolhe("cidade", owner, codigo, nome); }
bool EscolheMotorista(QWidget* owner, QString& codigo, QString& nome) { return escolhe("motorista", owner, codigo, nome); }
// Reads the same table as EscolheAgente and has the same title, but leaves out agents that are not
// their own master and those marked inactive.
bool EscolheAgFinanc(QWidget* owner, QString& codigo, QString& nome) { return escolhe("agfinanc", owner, codigo, nome); }
bool EscolheAeroporto(QWidget* owner, QString& codigo, QString& nome) { return escolhe("aeroporto", owner, codigo, nome); }
