/*
 * Turns a chosen sort order into a port query and shows the result in a TF_PortosProcura list. The
 * radio items are built from kOrdens in table order, so the selected index leads straight to the
 * SQL line, the locate word and the column to mark. The query is the session's shared qyChama,
 * which the list reads too; it is filled and opened here and closed again when the list is done.
 */
#include "registrations/U_PortosProcuraPre.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_PortosProcura.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The orders offered: the item, its order line, the locate word of the list
// and the list's column ordered by, whose title is marked.
struct OrdemPorto {
    const char* item;
    const char* linha;
    const char* palavra;
    int coluna;
};
// Row order is the radio order. The last field is a place in the list's grid, not in this table:
// Pais is entry 4 here but marks column 2, because the grid shows the country third.
const OrdemPorto kOrdens[] = {
    {"Nome", "Order By Po_Nome", "Nome", 0},   {"Tipo", "Order By Po_Tipo", "Tipo", 1},
    {"Sigla", "Order By Po_Sigla", "Sigla", 3}, {"Pgto", "Order By Po_PcPgto", "Pgto", 4},
    {"Pais", "Order By Pais", "Pais", 2},
};

} // namespace

TF_PortosProcuraPre::TF_PortosProcuraPre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_PortosProcuraPre"_s);
    setWindowTitle(u"Portos"_s);
    QStringList itens;
    for (const OrdemPorto& o : kOrdens)
        itens << QString::fromUtf8(o.item);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s, itens, 3, this);
    RG_Ordenar->setItemIndex(0);
    SB_OK = ui::textButton(this, "SB_OK", u"OK"_s, QString());
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, QString());
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Ordenar);
    box->addLayout(botoes);
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_PortosProcuraPre::FormShow()
{
    setWindowTitle(Tr(u"Portos"_s) + u" - "_s + Tr(u"Procura"_s));
}

void TF_PortosProcuraPre::SB_OKClick()
{
    const int i = RG_Ordenar->itemIndex();
    // The index goes straight into kOrdens, so a value outside 0 to 4 leaves before the shared
    // query is touched.
    if (i < 0 || i >= int(std::size(kOrdens)))
        return;
    const OrdemPorto& o = kOrdens[i];
    db::Query& q = session().geral().qyChama;
    q.close();
    // Every port, also those without a country.
    q.SQL = QStringList{u"SELECT Po_Nome, Po_Tipo, Po_Sigla, Po_PcPgto,"_s, u"Po_Codigo, Po_SiglaSunamam, Po_SuperVia,"_s,
                        u"Po_Mercante, Po_RegiaoNome, Pais from Portos"_s, u"LEFT OUTER JOIN Bandeira"_s,
                        u"ON Po_Pais = Codigo"_s, QString::fromUtf8(o.linha)};
    {
        TF_PortosProcura lista(this);
        lista.Label2->setText(Tr(u"Ordenado por"_s) + u" "_s + RG_Ordenar->itemText(i));
        // The word has to match a label in the list's localiza table, which maps it to the column
        // searched: Pgto leads to po_pcpgto.
        lista.EditParam->setText(QString::fromUtf8(o.palavra));
        lista.DBGrid1->gridModel()->setTitleBackground(o.coluna, QColor(Qt::yellow));
        // Declared after lista and so destroyed before it: the query is closed while the list
        // still exists, also when opening or showing throws.
        const db::CloseOnExit fecha(q);
        q.open();
        ui::showModal(lista);
    }
    close();
}

void TF_PortosProcuraPre::SB_FecharClick()
{
    close();
}
