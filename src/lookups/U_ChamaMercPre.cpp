/*
 * Asks for a code or a description, searches the goods or packaging table with LIKE and offers the
 * hits in TF_ChamaMercProcura. ChamaMercPre puts the kind word into EditParam; OK then hands
 * pesquisa one callback that writes the statement and one that shows the list. The table kTipos
 * supplies the names for the statement, the grid columns and the cursor search, so the three stay
 * in step.
 */
#include "lookups/U_ChamaMercPre.h"

#include "lookups/U_ChamaMercProcura.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The names go into the SQL as plain text, because a bound parameter can stand for a value but not
// for a table or column.
struct TipoMerc {
    const char* palavra;
    const char* tabela;
    const char* codigo;
    const char* nome;
};

const TipoMerc kTipos[] = {
    {"merc", "Mercadoria", "Mc_CodItem", "Mc_Nome"},
    {"emb", "Embalagem", "Em_CodItem", "Em_Nome"},
};

// Exact, case-sensitive match: "emb" finds its row, "Emb" gives null. The pointer goes into a
// static table and stays valid.
const TipoMerc* tipoMerc(const QString& palavra)
{
    for (const TipoMerc& t : kTipos)
        if (palavra == QLatin1String(t.palavra))
            return &t;
    return nullptr;
}

} // namespace

QString ColunaCodigoMerc(const QString& tipo)
{
    const TipoMerc* t = tipoMerc(tipo);
    return t ? QLatin1String(t->codigo) : QString();
}

QString ColunaNomeMerc(const QString& tipo)
{
    const TipoMerc* t = tipoMerc(tipo);
    return t ? QLatin1String(t->nome) : QString();
}

TF_ChamaMercPre::TF_ChamaMercPre(QWidget* owner)
    : Dialogo(owner, "F_ChamaMercPre", QStringLiteral("F_ChamaMercPre"))
{
    EditNome = chama::maiusculas(this, "EditNome");
    GroupBox1 = chama::grupo(this, "GroupBox1", QStringLiteral("Digite Nome Total ou Parcial"), EditNome);
    RG_Pesquisar = new ui::RadioGroup(QStringLiteral("RG_Pesquisar"), QStringLiteral("Pesquisar por:"),
                                            {QStringLiteral("Código"), QStringLiteral("Descrição")}, 2, this);
    // Index 0 is "Código", so the search is by code until the user picks the other button.
    RG_Pesquisar->setItemIndex(0);
    SB_OK = ui::textButton(this, "SB_OK", QStringLiteral("OK"), QStringLiteral("Confirma"));
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Cancelar Pesquisa"));
    EditParam = chama::oculto(this, "EditParam");
    EditPesq = chama::oculto(this, "EditPesq");
    monta({GroupBox1, RG_Pesquisar}, SB_OK, SB_Fechar);
    resize(380, 170);

    connect(EditNome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_ChamaMercPre::FormShow()
{
    EditNome->setFocus();
}

void TF_ChamaMercPre::MontaConsultaMerc()
{
    // For "emb" with "Descrição" the lines are "SELECT * from Embalagem", "where Em_Nome Like
    // :Param" and "Order by Em_Nome". They are appended, so the statement must be empty on entry;
    // :Param gets no value here.
    const TipoMerc* t = tipoMerc(EditParam->text());
    if (!t)
        return;
    db::Query& q = chama::consulta();
    const QString coluna = QLatin1String(RG_Pesquisar->itemIndex() == 1 ? t->nome : t->codigo);
    q.SQL << QStringLiteral("SELECT * from ") + QLatin1String(t->tabela)
          << QStringLiteral("where ") + coluna + QStringLiteral(" Like :Param")
          << QStringLiteral("Order by ") + coluna;
}

void TF_ChamaMercPre::SB_OKClick()
{
    pesquisa(EditNome, EditParam, [this](db::Query&) { MontaConsultaMerc(); }, [this](int hits) {
        const QString tipo = EditParam->text();
        TF_ChamaMercProcura procura(this);
        // Set before the kind and the search column: the text change runs EditNomeChange, which
        // needs both words to find a column.
        procura.EditNome->setText(EditNome->text());
        procura.EditParam->setText(tipo);
        // Tests the same index as MontaConsultaMerc, so the cursor search runs on the column the
        // rows are sorted by.
        procura.EditPesq->setText(RG_Pesquisar->itemIndex() == 1 ? QStringLiteral("descr") : QStringLiteral("codigo"));
        procura.MostraColunas(ColunaCodigoMerc(tipo), ColunaNomeMerc(tipo));
        procura.setWindowTitle(windowTitle());
        // Only "OK" counts as a choice; the list's "Abort" makes this false.
        return chama::mostraLista(procura, *procura.L_Qte, hits, *procura.EditParam) == QLatin1String("OK");
    });
}

void TF_ChamaMercPre::SB_FecharClick()
{
    EditParam->setText(QStringLiteral("Fechar"));
    done(Rejected);
}

bool ChamaMercPre(QWidget* owner, const QString& tipo, const std::function<void(db::Query&)>& le)
{
    TF_ChamaMercPre f(owner);
    // Every word other than "emb" gets the goods title, even one that is not a kind.
    f.setWindowTitle(tipo == QLatin1String("emb") ? Tr(QStringLiteral("Embalagem"))
                                                  : Tr(QStringLiteral("Mercadoria")) + QStringLiteral(" (NCM)"));
    f.EditParam->setText(tipo);
    return chama::executa(f, *f.EditParam, le);
}
