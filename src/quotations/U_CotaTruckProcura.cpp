#include "quotations/U_CotaTruckProcura.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;
using ui::textButton;

namespace {

db::Query& lista()
{
    return session().truck().qyCTRel;
}

// The words of a stored status as the quotation editor shows them, in the
// session's language: "Cotação", "Book", "Cancelado"; any other value as it is.
QString nomeStatus(const QString& status)
{
    if (status == u"Cota"_s)
        return Tr(u"Cotação"_s);
    if (status == u"Book"_s)
        return Tr(u"Book"_s);
    if (status == u"Canc"_s)
        return Tr(u"Cancelado"_s);
    return status;
}

// The status column shows those words; the row keeps the stored code, which
// the colour rule and the filter read.
class StatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return QStyledItemDelegate::displayText(nomeStatus(value.toString()), locale);
    }
};

} // namespace

QColor CorStatusCotacao(const QString& status)
{
    if (status == u"Canc"_s)
        return QColor(Qt::red);
    if (status == u"Book"_s)
        return QColor(Qt::blue);
    if (status == u"Cota"_s)
        return QColor(Qt::black);
    return {};
}

TF_CotaTruckProcura::TF_CotaTruckProcura(QWidget* owner) : ui::Form(owner, "F_CotaTruckProcura", u"Cotação"_s)
{
    Label1 = named(new QLabel(u"Digite Nome"_s, this), "Label1");
    EditNome = named(new QLineEdit(this), "EditNome");
    ui::forceUpperCase(EditNome);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        bool data;
    } colunasLista[] = {{"Cot_Numero", "Cotação", 80, false},     {"Cot_IncluData", "Data", 80, true},
                        {"Cot_FUPData1", "Follow-Up", 80, true}, {"Cot_FUPData2", "Follow-Up", 80, true},
                        {"Cot_OriNome", "Origem", 150, false},   {"Cot_DesNome", "Destino", 150, false},
                        {"Cot_Status", "Status", 50, false},     {"Cot_PedidoNome", "Pedido", 150, false}};
    std::vector<ui::GridColumn> colunas;
    for (const auto& c : colunasLista) {
        // The dates show "dd/MM/yyyy" through the grid's own formats.
        // The titles are UTF-8, like every source of the program.
        ui::GridColumn g = ui::gridColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura,
                                          c.data ? u"dd/MM/yyyy"_s : QString());
        if (QLatin1String(c.campo) == u"Cot_Status"_s) {
            // It shows the status words in the user's language: none is cut.
            for (const QString& status : {u"Cota"_s, u"Book"_s, u"Canc"_s})
                g.width = std::max(g.width, DBGrid1->cellWidth(nomeStatus(status)));
            g.colour = [](db::Query& q, int row) {
                const int i = q.fieldIndex(u"Cot_Status"_s);
                return i < 0 ? QColor() : CorStatusCotacao(q.valueAt(row, i).toString());
            };
        }
        colunas.push_back(std::move(g));
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setItemDelegateForColumn(6, new StatusDelegate(DBGrid1));
    DBGrid1->setDataSource(&session().truck().DS_CTRel);
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    GB_Qte = named(new QGroupBox(u"Quant"_s, this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Qte))->addWidget(L_Qte);
    SB_OK = textButton(this, "SB_OK", u"Confirmar"_s, u"Visualiza"_s);
    SB_Cancel = textButton(this, "SB_Cancel", u"Fechar"_s, u"Fechar"_s);
    EdParam = named(new QLineEdit(this), "EdParam");
    EdParam->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    pesquisa::MontaLista(this, topo, DBGrid1, Label3, Label2, GB_Qte, SB_OK, SB_Cancel);
    resize(860, 420);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    // Enter confirms; Ctrl+Del deletes nothing here.
    listKeys({EditNome, DBGrid1}, [this] { SB_OKClick(); });
    registerTexts();
}

void TF_CotaTruckProcura::FormShow()
{
    // The count follows the first rows, taken by the server.
    pesquisa::MostraLista(this, lista(), L_Qte);
    EditNome->setFocus();
}

void TF_CotaTruckProcura::EditNomeChange()
{
    db::Query& q = lista();
    if (!q.active() || EditNome->text().isEmpty())
        return;
    const QString campo = EdParam->text() == u"pedidapor"_s ? u"Cot_PedidoNome"_s : u"Cot_Numero"_s;
    // A text no quotation starts with leaves the cursor where it is.
    q.locate(campo, {EditNome->text()});
}

void TF_CotaTruckProcura::PosicionaCotacao()
{
    db::Query& l = lista();
    const int codigo = l.active() && !l.isEmpty() ? l.fieldByName(u"Cot_Codigo"_s).asInteger() : 0;
    db::Query& q = session().truck().qyCotaTru;
    {
        const db::CloseOnExit fecha(q);
        ::PosicionaCotacao(codigo);
        if (db::currentValue(q, u"Cot_Codigo"_s).toInt() > 0)
            openScreen(u"TF_CotaTruck"_s, {}, this);
    }
    // The search again, as the editor may have changed what it finds; the
    // count is taken anew so that it matches the rows shown.
    l.close();
    l.open();
    l.first();
    L_Qte->setText(text::formatFloat(u"#,##0"_s, db::countRows(l)));
}

void TF_CotaTruckProcura::SB_OKClick()
{
    PosicionaCotacao();
}

void TF_CotaTruckProcura::SB_CancelClick()
{
    close();
}
