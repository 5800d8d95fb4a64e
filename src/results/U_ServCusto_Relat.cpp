#include "results/U_ServCusto_Relat.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Serv.h"
#include "processes/U_Reserva.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "session/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "trucking/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kColunaFinaliza = 4;

// The editor's caption and the title of its process box by the kind.
QString TituloReservaCusto(const QString& tipo)
{
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s) + u" - "_s + Tr(u"Lançamento"_s);
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s) + u" - "_s + Tr(u"Lançamento"_s);
    return {};
}

QString TituloGBServCusto(const QString& tipo)
{
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s);
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    if (tipo == u"truck"_s)
        return u"Trucking"_s;
    return {};
}

} // namespace

TF_ServCusto_Relat::TF_ServCusto_Relat(QWidget* owner) : ui::Form(owner, "F_ServCusto_Relat", u"Custos"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        bool data;
    } colunas[] = {
        {"Sv_Data", "Inclusão", 70, true},          {"Sv_Referencia", "Referência", 81, false},
        {"Sv_NrConhecimento", "Número", 140, false}, {"Sv_ClienteFanta", "Cliente", 145, false},
        {"Sv_Finaliza", "Finaliza", 100, true},     {"Sv_OrigemNome", "Origem", 174, false},
    };
    std::vector<ui::GridColumn> grade;
    for (const auto& c : colunas)
        grade.push_back(ui::gridColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura,
                                       c.data ? u"dd/MM/yyyy"_s : QString()));
    DBGrid1->setColumns(std::move(grade));
    DBGrid1->setDataSource(&session().truck().DS_Pesq);

    L_pp1 = named(new QLabel(this), "L_pp1");
    L_pp2 = named(new QLabel(this), "L_pp2");
    Label2 = named(new QLabel(u"De:"_s, this), "Label2");
    L_De = named(new QLabel(this), "L_De");
    Label4 = named(new QLabel(u"Até:"_s, this), "Label4");
    L_Ate = named(new QLabel(this), "L_Ate");
    GB_Quant = named(new QGroupBox(u"Reserva"_s, this), "GB_Quant");
    L_Qte = named(new QLabel(GB_Quant), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Quant))->addWidget(L_Qte);
    EdQte = named(new QLineEdit(this), "EdQte");
    EdQte->hide();
    Ed_Data = named(new QLineEdit(this), "Ed_Data");
    Ed_Data->hide();
    SB_Master = ui::textButton(this, "SB_Master", u"Visualiza"_s, u"Visualiza o House selecionado"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"..."_s, u"Opções de Excel"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* textos = new QGridLayout;
    textos->addWidget(L_pp1, 0, 0, 1, 4);
    textos->addWidget(L_pp2, 1, 0, 1, 4);
    textos->addWidget(Label2, 2, 0);
    textos->addWidget(L_De, 2, 1);
    textos->addWidget(Label4, 2, 2);
    textos->addWidget(L_Ate, 2, 3);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(textos, 1);
    rodape->addWidget(GB_Quant);
    rodape->addWidget(SB_Master);
    rodape->addWidget(SB_Excel);
    rodape->addWidget(SB_Calculadora);
    rodape->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    box->addLayout(rodape);
    resize(860, 480);

    connect(SB_Master, &QToolButton::clicked, this, ui::guard([this] { SB_MasterClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    // Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1});
    registerTexts();
}

TF_ServCusto_Relat::~TF_ServCusto_Relat()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_ServCusto_Relat::FormShow()
{
    db::Query& q = session().truck().qyPesq;
    if (q.active())
        q.first();
    DBGrid1->model()->setHeaderData(kColunaFinaliza, Qt::Horizontal, Tr(u"Finaliza"_s) + u" (OPE)"_s);
}

void TF_ServCusto_Relat::SB_MasterClick()
{
    db::Query& lista = session().truck().qyPesq;
    const QVariant codigo = db::currentValue(lista, u"Sv_Codigo"_s);
    if (!codigo.isValid())
        return;
    const QString tipo = db::currentText(lista, u"Sv_TipoParam"_s);
    AbreServ(codigo.toInt());
    // The editor's caption and its process box are titled apart.
    MostraReserva(this, tipo, TituloReservaCusto(tipo), {}, TituloGBServCusto(tipo));
    session().serv().qyServ.close();
}

void TF_ServCusto_Relat::SB_ExcelClick()
{
    // The Excel output of a report screen is under right 21.
    if (!TemNivel(u"21"_s))
        return;
    if (!plperiodo::ConfereMoedasLote(MD))
        return;
    db::Query& q = session().truck().qyPesq;
    // However the options end, the button and the grid come back.
    const excel::ListExport solta({SB_Excel, nullptr, DBGrid1, &q, excel::RowAfter::First});
    q.first();
    TF_ServCusto_RelatExcel opcoes(this);
    opcoes.setWindowTitle(windowTitle());
    opcoes.L_De->setText(L_De->text());
    opcoes.L_Ate->setText(L_Ate->text());
    opcoes.L_Qte->setText(QString::number(relatorio::QuantidadeEntregue(q, EdQte)));
    opcoes.Ed_pp1->setText(L_pp1->text());
    opcoes.Ed_pp2->setText(L_pp2->text());
    opcoes.CB_Opcao->setEnabled(Ed_Data->text() == u"2"_s);
    ui::showModal(opcoes);
}

void TF_ServCusto_Relat::SB_FecharClick()
{
    close();
}
