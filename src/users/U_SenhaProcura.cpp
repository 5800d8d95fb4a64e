/*
 * Lists the users of the shared qySenha in one of four orders and moves to a match as the user
 * types. Choosing an order runs the query again with the matching line of kOrdens, and typing then
 * locates in the column of that same entry. One index ties together the radio choice, the kOrdens
 * entry and the grid column, so all three must keep the same sequence.
 */
#include "U_SenhaProcura.h"

#include "data/U_DM_Geral.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// The orders the list offers: the column each one sorts and locates by. The
// statement is built only from these lines.
struct Ordem {
    const char* coluna;
    const char* linha;
};
// Same sequence as campos in the constructor: index 2 is Sen_Cidade in both. A new order needs an
// entry in each and a larger column count there.
const Ordem kOrdens[] = {
    {"Sen_Nome", "Order by SEN_Nome"},
    {"Sen_Assina", "Order by SEN_Assina"},
    {"Sen_Cidade", "Order by SEN_Cidade"},
    {"Filial", "Order by Filial"},
};

} // namespace

TF_SenhaProcura::TF_SenhaProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_SenhaProcura"));
    setWindowTitle(QStringLiteral("Senha"));

    EdNome = named(new QLineEdit(this), "EdNome");
    // Applies to whichever column is searched, so a long city or full name is located by at most
    // its first eight characters.
    EdNome->setMaxLength(8);
    ui::forceUpperCase(EdNome);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(4);
    const char* const campos[][2] = {{"SEN_NOME", "Usuário:"}, {"SEN_ASSINA", "Nome"}, {"Sen_Cidade", "Cidade"}, {"Filial", "Filial"}};
    for (size_t i = 0; i < colunas.size(); ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        // The titles hold accented letters, as in "Usuário:", and need UTF-8; the field names are
        // plain ASCII.
        colunas[i].title = QString::fromUtf8(campos[i][1]);
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().geral().DS_Senha);
    // Ctrl+Delete in the grid deletes nothing.
    listKeys({DBGrid1});
    QStringList titulos;
    // Taken from the grid's columns, so choice i always stands for column i.
    for (const ui::GridColumn& c : DBGrid1->columns())
        titulos << c.title;
    RG_Ordenar = new ui::RadioGroup(QStringLiteral("RG_Ordenar"), QStringLiteral("Ordenar por:"), titulos, 4, this);
    BitBtn1 = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Confirma"));
    // Keeps Enter in the search edit from closing the list.
    BitBtn1->setAutoDefault(false);

    auto* linha = new QHBoxLayout;
    linha->addWidget(named(new QLabel(QStringLiteral("Digite o nome a pesquisar:"), this), "Label1"));
    linha->addWidget(EdNome, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(linha);
    box->addWidget(RG_Ordenar);
    box->addWidget(DBGrid1, 1);
    box->addWidget(BitBtn1, 0, Qt::AlignRight);

    connect(RG_Ordenar, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OrdenarClick(); }));
    connect(EdNome, &QLineEdit::textChanged, this, ui::guard([this] { EdNomeChange(); }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    registerTexts();
}

void TF_SenhaProcura::FormShow()
{
    // The choices read as the grid's titles, in the session language.
    for (int i = 0; i < RG_Ordenar->count(); ++i)
        RG_Ordenar->item(i)->setText(DBGrid1->gridModel()->headerData(i, Qt::Horizontal).toString());
    // Starts in the order of Sen_Assina, entry 1 of kOrdens.
    RG_Ordenar->setItemIndex(1);
    // Called directly, so the query is opened in that order without waiting for a click.
    RG_OrdenarClick();
    EdNome->setFocus();
}

void TF_SenhaProcura::RG_OrdenarClick()
{
    const int i = RG_Ordenar->itemIndex();
    // An index below 0 means no choice is made; the list is then left as it is.
    if (i < 0 || i >= int(std::size(kOrdens)))
        return;
    db::Query& q = session().geral().qySenha;
    // Closed before its text changes. The query is shared and its rows are read anew; nothing here
    // goes back to the user who was current before.
    q.close();
    q.SQL = QStringList{TDM_Geral::selectSenha(), QLatin1String(kOrdens[i].linha)};
    q.open();
    // Marks the title of the sort column; the empty colour clears the mark from the others.
    for (int c = 0; c < int(std::size(kOrdens)); ++c)
        DBGrid1->gridModel()->setTitleBackground(c, c == i ? QColor(Qt::yellow) : QColor());
}

void TF_SenhaProcura::EdNomeChange()
{
    const int i = RG_Ordenar->itemIndex();
    db::Query& q = session().geral().qySenha;
    if (i < 0 || i >= int(std::size(kOrdens)) || !q.active() || EdNome->text().isEmpty())
        return;
    // Searches the column the list is sorted by: with index 2, typing SAN looks in Sen_Cidade. The
    // result is not tested, so a text without a match brings no message.
    q.locate(QLatin1String(kOrdens[i].coluna), {EdNome->text()}, db::LocateOptions{true, true});
}
