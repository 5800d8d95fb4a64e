/*
 * Shows the processes already found in the session's qyServ and lets the user pick one. The grid,
 * the locate and the caller all work on that same query, so the choice is its current row and
 * nothing is copied out. The caller fills Ed_Serv and Ed_Order before showing the form; FormShow
 * turns the order key into a column, typing moves the cursor in it, and either way out overwrites
 * Ed_Order with the answer.
 */
#include "processes/U_ReservaProcura.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "processes/U_ReservaPre.h"
#include "session/Pesquisa.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;
using ui::textButton;

TF_ReservaProcura::TF_ReservaProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ReservaProcura"_s);
    setWindowTitle(u"Serviço - Lançamento - Procura"_s);

    Ed_Serv = named(new QLineEdit(this), "Ed_Serv");
    Ed_Order = named(new QLineEdit(this), "Ed_Order");
    Ed_Serv->hide();
    Ed_Order->hide();
    EditNome = named(new QLineEdit(this), "EditNome");
    ui::forceUpperCase(EditNome);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunasLista[] = {{"Sv_Data", "Data", 70},           {"Sv_Referencia", "Referência", 90},
                        {"Sv_NrConhecimento", "Conhecimento", 110}, {"Sv_Tipo", "Tipo Serviço", 80},
                        {"Sv_ClienteFanta", "Cliente", 130},  {"Sv_Descricao", "Descrição", 160},
                        {"Sv_FornFanta", "Fornecedor", 130},  {"Sv_DespFanta", "Despachante", 130}};
    std::vector<ui::GridColumn> colunas;
    for (const auto& c : colunasLista) {
        ui::GridColumn g;
        // Field names are plain ASCII, so Latin-1 is enough; the titles carry accents and must be
        // read as UTF-8.
        g.field = QLatin1String(c.campo);
        g.title = QString::fromUtf8(c.titulo);
        g.width = c.largura;
        colunas.push_back(std::move(g));
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().serv().DS_Serv);
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    GB_Qte = named(new QGroupBox(u"Qtde"_s, this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Qte))->addWidget(L_Qte);
    SB_OK = textButton(this, "SB_OK", u"Confirma"_s, QString());
    BB_Fechar = textButton(this, "BB_Fechar", u"Fechar"_s, QString());

    auto* topo = new QHBoxLayout;
    topo->addWidget(EditNome);
    pesquisa::MontaLista(this, topo, DBGrid1, Label3, Label2, GB_Qte, SB_OK, BB_Fechar);
    resize(900, 460);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    // Enter chooses; Ctrl+Del deletes nothing here.
    listKeys({EditNome, DBGrid1}, [this] { SB_OKClick(); });
    registerTexts();
}

void TF_ReservaProcura::FormShow()
{
    setWindowTitle(Tr(Ed_Serv->text() == u"desp"_s ? u"Despacho"_s : u"Serviço"_s) + u" - "_s + Tr(u"Lançamento"_s)
                   + u" - "_s + Tr(u"Procura"_s));
    // Taken once, here, because Ed_Order is later overwritten with the answer. An unknown key
    // gives an empty column, which turns the locate off.
    coluna_ = ColunaOrdemServico(Ed_Order->text());
    pesquisa::MostraLista(this, session().serv().qyServ, L_Qte);
    EditNome->setFocus();
}

// Clearing the text leaves the cursor where it is, so the last match stays chosen.
void TF_ReservaProcura::EditNomeChange()
{
    db::Query& q = session().serv().qyServ;
    // Over a long result the locate jumps through the list's order instead
    // of reading every row before the match.
    if (q.active() && !coluna_.isEmpty() && !EditNome->text().isEmpty())
        q.locate(coluna_, {EditNome->text()});
}

void TF_ReservaProcura::SB_OKClick()
{
    // The answer is set before the dialog ends, since the caller reads it once the modal loop
    // returns.
    Ed_Order->setText(u"OK"_s);
    done(Accepted);
}

void TF_ReservaProcura::BB_FecharClick()
{
    Ed_Order->setText(u"Abort"_s);
    done(Rejected);
}

// Escape ends a dialog through reject(), so it is sent the way of the close button and also
// answers "Abort". BB_FecharClick calls done() and not reject(), which would recurse.
void TF_ReservaProcura::reject()
{
    BB_FecharClick();
}
