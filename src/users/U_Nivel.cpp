/*
 * Keeps the catalogue of numbered permission codes and shows them as pages of check boxes tied to
 * a row's fields. TF_Nivel holds, for each code, its text and whether it can be granted, both in
 * line edits found by object name. PaginasNivel takes these over through aplicaCatalogo, which
 * disables the boxes that cannot be granted. From then on the data source's signals refresh the
 * boxes from the current row, and a user's click goes back to the field only while that row is
 * being edited or inserted.
 */
#include "U_Nivel.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The texts of the codes that have a meaning; the others read "<n> - "
// (8 to 10 "<n> - MENU - ").
const char* const kTextos[] = {
    nullptr,
    "1 - Visualizar o Botão de AUTORIZAÇÃO de Niveis no Cadastro de Usuários",
    "2 - MENU - Arquivos",
    "3 - MENU - Trucking",
    "4 - MENU - Despacho",
    "5 - MENU - Serviços",
    "6 - MENU - Gerência",
    "7 - MENU - Financeiro",
    nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "21 - Permitir o envio de Relatórios para EXCEL e/ou Impressora",
    "22 - Inclusão do Cadastro em Geral (Menu Arquivos)",
    "23 - Alteração do Cadastro em Geral (Menu Arquivo)",
    "24 - Exclusão do Cadastro em Geral (Menu Arquivos)",
    "25 - Inclusão no Cadastro de Cliente",
    "26 - Alteração no Cadastro de Cliente",
    "27 - Exclusão no Cadastro de Cliente",
    "28 - Alterar as Taxas do HOUSE após emissão da CTRC",
    "29 - Incluir Finalização Financeira",
    "30 - Excluir Finalização Financeira",
    "31 - Baixa Especial nos Processos de Truck",
    "32 - Exclusão de House - Trucking",
    "33 - Exclusão de Master - Trucking",
    "34 - Incluir/Editar Classe Taxa Outros (Classificação Conceitos)",
    "35 - Cancelar Invoices (Exportação - Importação - Agentes)",
    "36 - Cancelar os Recibos antes da Consolidação",
    "37 - Cancelar os Recibos já Consolidados",
    "38 - Aprovar o Status e Deletar a comissão de Vendedor/Cliente",
    "39 - Cancelar Transferência da Cotação Truck",
    "40 - Incluir/Excluir a Data da Auditoria",
};

QString textoDesenho(int n)
{
    // The code is the index, so entry 0 is only a filler. The size test keeps codes above 40 from
    // reading past the table; they get the short text, as 45 gives "45 - ".
    if (n < int(std::size(kTextos)) && kTextos[n])
        return QString::fromUtf8(kTextos[n]);
    if (n >= 8 && n <= 10)
        return QString::number(n) + QStringLiteral(" - MENU - ");
    return QString::number(n) + QStringLiteral(" - ");
}

bool concedivelDesenho(int n)
{
    // Kept apart from the texts: giving a code a text in the table does not make it grantable
    // unless these ranges cover it too.
    return (n >= 1 && n <= 7) || (n >= 21 && n <= 40);
}

} // namespace

TF_Nivel::TF_Nivel(QWidget* owner) : ui::Form(owner, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_Nivel"));
    setWindowTitle(QStringLiteral("Senhas - Nivel de Autorizaçâo - USO GERAL"));
    auto* grid = new QGridLayout(this);
    for (int n = 1; n <= kNiveis; ++n) {
        E_N[n] = new QLineEdit(textoDesenho(n), this);
        // The name is more than a label: texto and concedivel find the edits through it, so both
        // sides must build it alike.
        E_N[n]->setObjectName(QStringLiteral("E_N%1").arg(n));
        E_ValN[n] = new QLineEdit(concedivelDesenho(n) ? QStringLiteral("True") : QStringLiteral("False"), this);
        E_ValN[n]->setObjectName(QStringLiteral("E_ValN%1").arg(n));
        grid->addWidget(E_N[n], n - 1, 0);
        grid->addWidget(E_ValN[n], n - 1, 1);
    }
}

QString TF_Nivel::texto(int codigo) const
{
    auto* e = findChild<QLineEdit*>(QStringLiteral("E_N%1").arg(codigo));
    // A code without an edit gives an empty text instead of failing.
    return e ? e->text() : QString();
}

bool TF_Nivel::concedivel(int codigo) const
{
    auto* e = findChild<QLineEdit*>(QStringLiteral("E_ValN%1").arg(codigo));
    // An exact comparison: any other text, "true" included, and an unknown code count as not
    // grantable.
    return e && e->text() == QLatin1String("True");
}

// ---------------------------------------------------------------- pages

PaginasNivel::PaginasNivel(const QString& separador, const QString& stem, QWidget* parent)
    : QTabWidget(parent), stem_(stem)
{
    // Page 0 holds codes 1 to 10, page 1 holds 11 to 20. kNiveis has to be a multiple of 10: a
    // remainder would get no boxes, yet the loops below use caixas_ for every code up to kNiveis.
    for (int pagina = 0; pagina < TF_Nivel::kNiveis / 10; ++pagina) {
        const int de = pagina * 10 + 1;
        const int ate = de + 9;
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("TabSheet%1").arg(pagina + 1));
        auto* box = new QVBoxLayout(p);
        for (int n = de; n <= ate; ++n) {
            auto* c = new QCheckBox(QString::number(n) + QStringLiteral(" -"), p);
            c->setObjectName(QStringLiteral("DBCB_N%1").arg(n));
            caixas_[n] = c;
            box->addWidget(c);
            // The clicked signal comes from the user's action and not from setChecked, so
            // refreshing the boxes in atualiza never writes to the fields.
            connect(c, &QCheckBox::clicked, this, ui::guard([this, n](bool on) { clicada(n, on); }));
        }
        box->addStretch();
        // The first number is padded to two digits: the first tab reads 01, the separator, then
        // 10.
        addTab(p, QStringLiteral("%1").arg(de, 2, 10, QLatin1Char('0')) + separador + QString::number(ate));
    }
}

void PaginasNivel::setDataSource(db::DataSource* source)
{
    // The former source is let go first, otherwise its changes would go on refreshing these boxes.
    disconnect(c1_);
    disconnect(c2_);
    disconnect(c3_);
    source_ = source;
    if (source_) {
        c1_ = connect(source_, &db::DataSource::dataChanged, this, [this] { atualiza(); });
        c2_ = connect(source_, &db::DataSource::stateChanged, this, [this] { atualiza(); });
        c3_ = connect(source_, &db::DataSource::dataSetChanged, this, [this] { atualiza(); });
    }
    // Also runs without a source, which unchecks every box.
    atualiza();
}

db::Query* PaginasNivel::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

QString PaginasNivel::campo(int codigo) const
{
    // The number is not padded: code 7 reads the field named by the stem followed by 7.
    return stem_ + QString::number(codigo);
}

void PaginasNivel::escondePaginasAltas()
{
    // Index 5 is the sixth page, so codes from 51 up are hidden; their boxes still exist and are
    // still refreshed.
    for (int i = 5; i < count(); ++i)
        setTabVisible(i, false);
}

QList<int> PaginasNivel::aplicaCatalogo(const TF_Nivel& catalogo)
{
    QList<int> fora;
    for (int n = 1; n <= TF_Nivel::kNiveis; ++n) {
        caixas_[n]->setText(catalogo.texto(n));
        // Disabling is what makes the choice last, as atualiza leaves disabled boxes unchecked.
        // The stored field is not changed here; the codes concerned are returned to the caller.
        if (!catalogo.concedivel(n)) {
            caixas_[n]->setChecked(false);
            caixas_[n]->setEnabled(false);
            fora << n;
        }
    }
    return fora;
}

void PaginasNivel::atualiza()
{
    db::Query* q = query();
    // Without a query, with a closed one or with no rows, all boxes are cleared. A field the query
    // lacks shows as unchecked.
    const bool ativa = q && q->active() && !q->isEmpty();
    for (int n = 1; n <= TF_Nivel::kNiveis; ++n) {
        bool marcada = false;
        // A code that cannot be granted shows unchecked, whatever is stored.
        if (ativa && caixas_[n]->isEnabled() && q->hasField(campo(n)))
            marcada = q->fieldByName(campo(n)).asBoolean();
        caixas_[n]->setChecked(marcada);
    }
}

void PaginasNivel::clicada(int codigo, bool marcada)
{
    db::Query* q = query();
    // The box has already changed when this runs, so atualiza puts the stored value back.
    if (!q || (q->state() != db::DsState::Edit && q->state() != db::DsState::Insert)) {
        atualiza(); // nothing changes until the screen starts an edit
        return;
    }
    // Changes only the row being edited; posting or cancelling it is left to the screen.
    q->fieldByName(campo(codigo)).setAsBoolean(marcada);
}
