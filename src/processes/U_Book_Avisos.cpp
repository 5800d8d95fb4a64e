/*
 * Offers the notices of a trucking house and lists those already produced. The chooser keeps one
 * choice over two radio groups, turns the confirmation into a screen name with its parameters for
 * openScreen, and then closes. The detail window receives the house key as text in a hidden edit
 * and runs the shared history query with it when it is shown, so the key has to be in place before
 * that. Its grid and memo share one data source, and the memo therefore follows the row of the
 * grid.
 */
#include "processes/U_Book_Avisos.h"

#include "company/U_EndTextos.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

TF_Book_Avisos::TF_Book_Avisos(QWidget* owner) : ui::Form(owner, "F_Book_Avisos", u"Avisos"_s)
{
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    L_Refer = named(new QLabel(Panel1), "L_Refer");
    L_Refer->setStyleSheet(u"font-weight: bold"_s);
    SB_Confirma = ui::textButton(Panel1, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SpeedButton1 = ui::textButton(Panel1, "SpeedButton1", u"Detalhe"_s, u"Detalhe"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(L_Refer);
    top->addStretch();
    for (QToolButton* b : {SB_Confirma, SpeedButton1, SB_Fechar})
        top->addWidget(b);

    auto* dados = named(new QGroupBox(u"Dados:"_s, this), "GB_Dados");
    auto* form = new QFormLayout(dados);
    // Makes a read-only line with its caption. This class neither fills nor reads the four lines;
    // they show what the caller puts in them.
    auto leitura = [&](const char* name, const QString& rotulo) {
        auto* e = named(new QLineEdit(dados), name);
        e->setReadOnly(true);
        form->addRow(new QLabel(rotulo, dados), e);
        return e;
    };
    Ed_Cliente = leitura("Ed_Cliente", u"Cliente"_s);
    Ed_Origem = leitura("Ed_Origem", u"Origem"_s);
    Ed_Destino = leitura("Ed_Destino", u"Destino"_s);
    Ed_Refere = leitura("Ed_Refere", u"Referência"_s);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TS_Expo = named(new QWidget(PageControl1), "TS_Expo");
    PageControl1->addTab(TS_Expo, u"Exportação"_s);
    RG_Exp = new ui::RadioGroup(u"RG_Exp"_s, u"Avisos:"_s, {u"Aviso de Chegada"_s, u"Instruções"_s}, 1, TS_Expo);
    RG_Exp_Particular =
        new ui::RadioGroup(u"RG_Exp_Particular"_s, u"Avisos Particular:"_s, {u"Entrega de Documentos"_s}, 1, TS_Expo);
    // Hidden from the start; FormShow decides whether this installation offers it.
    RG_Exp_Particular->hide();
    auto* pagina = new QVBoxLayout(TS_Expo);
    pagina->addWidget(RG_Exp);
    pagina->addWidget(RG_Exp_Particular);
    pagina->addStretch();

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(dados);
    box->addWidget(PageControl1, 1);
    resize(420, 380);

    // At most one notice is chosen: a choice in one group clears the other.
    connect(RG_Exp, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_ExpClick(); }));
    connect(RG_Exp_Particular, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_Exp_ParticularClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard([this] { SpeedButton1Click(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

void TF_Book_Avisos::FormShow()
{
    setWindowTitle(Tr(u"Avisos"_s));
    // A caller may set a property named "TS_Expo" to put its own words on the tab. Without it the
    // property is invalid and the tab keeps its caption.
    const QVariant viagem = property("TS_Expo");
    if (viagem.isValid())
        PageControl1->setTabText(0, viagem.toString());
    const TF_EndTextos textos;
    // The titles stand in the order of the items in RG_Exp: 0 the arrival notice, 1 the shipping
    // instruction. SB_ConfirmaClick picks the screen by the same index.
    const QString titulos[] = {textos.Ed_AvChe_Titulo, textos.Ed_Transporte_Titulo};
    for (int i = 0; i < 2; ++i) {
        RG_Exp->item(i)->setText(titulos[i]);
        // A notice without a title is not offered.
        if (titulos[i].isEmpty()) {
            RG_Exp->item(i)->setEnabled(false);
            // A disabled item can still be the selected one, and SB_ConfirmaClick looks at the
            // index alone, so the choice is dropped too.
            if (RG_Exp->itemIndex() == i)
                RG_Exp->clearSelection();
        }
    }
    // The delivery note belongs to one installation, recognised by the exact text of this
    // constant.
    RG_Exp_Particular->setVisible(session().constantes().EdOneCopy == QLatin1String("TruckVESKBOLIVIA"));
    Panel1->setFocus();
}

// Keeps the two groups exclusive. SB_ConfirmaClick relies on it: with a choice in both, the
// delivery note would win and the notice chosen here would be passed over.
void TF_Book_Avisos::RG_ExpClick()
{
    RG_Exp_Particular->clearSelection();
}

// The other half of the exclusion, for a click on the delivery note.
void TF_Book_Avisos::RG_Exp_ParticularClick()
{
    RG_Exp->clearSelection();
}

void TF_Book_Avisos::SB_ConfirmaClick()
{
    Panel1->setFocus();
    const int aviso = RG_Exp->itemIndex();
    // The group must also be visible, so a choice in a group this installation does not offer
    // cannot count. This has to be read before hide(), because a widget inside a hidden window is
    // no longer visible.
    const bool particular = RG_Exp_Particular->isVisible() && RG_Exp_Particular->itemIndex() == 0;
    // An index below 0 means that no notice is selected.
    if (aviso < 0 && !particular) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    hide();
    const QString referencia = L_Refer->text();
    if (particular) {
        const QString titulo = u"Entrega de Documentacion"_s;
        openScreen(u"TF_Book_AvEntregaDocs"_s,
                   {{u"Caption"_s, titulo}, {u"L_Tipo"_s, titulo}, {u"L_RefHouse"_s, referencia}}, this);
    } else {
        // The text of the button is the company's own title, set in FormShow, so the notice opens
        // under the words the user clicked.
        const QString titulo = RG_Exp->itemText(aviso);
        ScreenParams campos{{u"Caption"_s, titulo}, {u"L_Tipo"_s, titulo}, {u"L_RefHouse"_s, referencia}};
        // Only the arrival notice takes a kind; it goes to the front of the list.
        if (aviso == 0)
            campos.prepend({u"Ed_Tipo"_s, u"avchegada"_s});
        openScreen(aviso == 0 ? u"TF_Book_AvChegada"_s : u"TF_Book_AvInstru"_s, campos, this);
    }
    // One notice per opening of the chooser.
    accept();
}

// Hands the house key over as text, which the detail window turns back into a number. The chooser
// stays open, unlike after a confirmation.
void TF_Book_Avisos::SpeedButton1Click()
{
    openScreen(u"TF_Book_AvisosDetalhe"_s,
               {{u"L_House"_s, L_Refer->text()},
                {u"EdCodHou"_s,
                 QString::number(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt())}},
               this);
}

TF_Book_AvisosDetalhe::TF_Book_AvisosDetalhe(QWidget* owner)
    : ui::Form(owner, "F_Book_AvisosDetalhe", u"Avisos Detalhe"_s)
{
    auto* topo = new QHBoxLayout;
    auto* rotulo = named(new QLabel(u"House:"_s, this), "Label1");
    L_House = named(new QLabel(this), "L_House");
    L_House->setStyleSheet(u"font-weight: bold"_s);
    topo->addWidget(rotulo);
    topo->addWidget(L_House);
    topo->addStretch();
    EdCodHou = named(new QLineEdit(this), "EdCodHou");
    // Carries the key from the caller to FormShow and is not meant for the user.
    EdCodHou->hide();

    db::DataSource* ds = &session().serv().DS_AvHist;
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    // Every column of the history under its own name; the stamp as date and
    // hour.
    std::vector<ui::GridColumn> colunas;
    // The columns come from the catalogue, so one added to the table's description appears here
    // without a change. The table has to be in the catalogue, since the pointer is used directly.
    for (const QString& nome : session().catalog().table(u"S_AvisosHist"_s)->columnNames()) {
        ui::GridColumn c;
        c.field = nome;
        c.title = nome;
        if (nome == QLatin1String("Av_UsuData"))
            c.format = u"dd/MM/yyyy"_s;
        else if (nome == QLatin1String("Av_UsuHora"))
            c.format = u"HH:mm"_s;
        colunas.push_back(c);
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(ds);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBMemo1 = named(new ui::DBMemo(this), "DBMemo1");
    // The same source as the grid's: choosing a row there shows its description here.
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField(u"Av_Descricao"_s);
    DBMemo1->setReadOnly(true);

    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 2);
    box->addWidget(DBMemo1, 1);
    resize(760, 460);
    listKeys({DBGrid1});
    registerTexts();
}

// Closes the shared query that FormShow opened. The guard is there because an exception leaving a
// destructor would end the program.
TF_Book_AvisosDetalhe::~TF_Book_AvisosDetalhe()
{
    ui::runGuarded([] { session().serv().qyAvHist.close(); });
}

void TF_Book_AvisosDetalhe::FormShow()
{
    setWindowTitle(Tr(u"Avisos"_s) + u" "_s + Tr(u"Detalhe"_s));
    db::Query& q = session().serv().qyAvHist;
    // The query is shared and may still hold another house's rows, so it is closed before its text
    // is replaced. The key in the sort gives notices of the same date and hour a fixed order.
    q.close();
    q.SQL = QStringList{u"SELECT * from S_AvisosHist"_s, u"where Av_CodHouse = :ppCod"_s,
                        u"ORDER BY Av_UsuData, Av_UsuHora, Av_Codigo"_s};
    // Text that is not a number becomes 0.
    q.paramByName(u"ppCod"_s).setAsInteger(EdCodHou->text().toInt());
    q.open();
}
