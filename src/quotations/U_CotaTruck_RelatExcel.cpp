#include "quotations/U_CotaTruck_RelatExcel.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Book_AvInstru.h"
#include "results/ResultPeriodoPL.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kCentroCota = 3;
constexpr int kDireitaCota = 4;

// Only the letters a to z upper-cased, as the slot boxes' default names read.
QString MaiusculaSimples(const QString& t)
{
    QString r = t;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// The words the workbook writes for a stored status.
QString StatusPlanilha(const QString& status)
{
    if (status == u"Cota"_s)
        return Tr(u"Cotação"_s);
    if (status == u"Book"_s)
        return u"Booking"_s;
    if (status == u"Canc"_s)
        return Tr(u"Cancelado"_s);
    return {};
}

} // namespace

QStringList SqlPlanilhaCotas(const QString& ordem)
{
    return {u"SELECT S_CotaTruck.*, S_CotaTruckTaxa.*, S_CotaTruckCusto.*,"_s,
            u"Ve_TipoComissao, Cl_VendExpoNome, Cl_VendImpoNome"_s,
            u"from S_CotaTruck"_s,
            u"LEFT OUTER JOIN S_CotaTruckTaxa ON Ctt_CodCotacao = Cot_Codigo"_s,
            u"LEFT OUTER JOIN S_CotaTruckCusto ON Ctc_CodCotacao = Cot_Codigo"_s,
            u"LEFT OUTER JOIN Vendedor ON Ve_Codigo = Cot_VendCod"_s,
            u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Cot_ClienteCod"_s,
            u"where Cot_Codigo IN (:lista)"_s,
            ordem + u", Cot_Codigo, Ctt_Codigo, Ctc_Codigo"_s};
}

TF_CotaTruck_RelatExcel::TF_CotaTruck_RelatExcel(QWidget* owner)
    : ui::Form(owner, "F_CotaTruck_RelatExcel", u"Cotação"_s)
{
    auto* opcao = named(new QGroupBox(u"Opção"_s, this), "GB_Opcao");
    const auto caixa = [](QWidget* pai, const char* nome, const QString& texto) {
        return named(new QCheckBox(texto, pai), nome);
    };
    CB_NrCota = caixa(opcao, "CB_NrCota", u"Cotação"_s);
    CB_DtCota = caixa(opcao, "CB_DtCota", u"Data e Hora - Cotação"_s);
    CB_Status = caixa(opcao, "CB_Status", u"Status / Viagem"_s);
    CB_Carga = caixa(opcao, "CB_Carga", u"Carga"_s);
    CB_Cliente = caixa(opcao, "CB_Cliente", u"Cliente"_s);
    CB_Transp = caixa(opcao, "CB_Transp", u"Transportadora"_s);
    CB_OriLoc = caixa(opcao, "CB_OriLoc", u"Origem - Local"_s);
    CB_OriTer = caixa(opcao, "CB_OriTer", u"Origem - Terminal"_s);
    CB_DesLoc = caixa(opcao, "CB_DesLoc", u"Destino - Local"_s);
    CB_DesTer = caixa(opcao, "CB_DesTer", u"Destino - Terminal"_s);
    CB_Vende = caixa(opcao, "CB_Vende", u"Vendedor"_s);
    CB_Custom = caixa(opcao, "CB_Custom", u"Customer"_s);
    CB_AdValor = caixa(opcao, "CB_AdValor", u"Ad Valorem %"_s);
    CB_Modal = caixa(opcao, "CB_Modal", u"Modal"_s);
    CB_Transfe = caixa(opcao, "CB_Transfe", u"Transferencia"_s);
    CB_Follow = caixa(opcao, "CB_Follow", u"Follow up"_s);
    CB_Valida = caixa(opcao, "CB_Valida", u"Validade"_s);
    CB_Pedido = caixa(opcao, "CB_Pedido", u"Pedido"_s);
    CB_Todos = caixa(opcao, "CB_Todos", u"Todos"_s);
    auto* grade = new QGridLayout(opcao);
    const std::vector<QCheckBox*> colunas = Colunas();
    for (std::size_t i = 0; i < colunas.size(); ++i)
        grade->addWidget(colunas[i], int(i % 6), int(i / 6));
    grade->addWidget(CB_Todos, 6, 0);

    auto* house = named(new QGroupBox(u"House"_s, this), "GB_House");
    auto* master = named(new QGroupBox(u"Master"_s, this), "GB_Master");
    auto* gradeHouse = new QGridLayout(house);
    auto* gradeMaster = new QGridLayout(master);
    for (int n = 1; n <= kSlotsCota; ++n) {
        CB_TxVe[n] = named(new QCheckBox(house), QByteArray("CB_TxVe" + QByteArray::number(n)).constData());
        CB_TxCo[n] = named(new QCheckBox(master), QByteArray("CB_TxCo" + QByteArray::number(n)).constData());
        gradeHouse->addWidget(CB_TxVe[n], (n - 1) % 7, (n - 1) / 7);
        gradeMaster->addWidget(CB_TxCo[n], (n - 1) % 7, (n - 1) / 7);
    }
    CB_AllHouse = caixa(house, "CB_AllHouse", u"Todos"_s);
    CB_AllMaster = caixa(master, "CB_AllMaster", u"Todos"_s);
    gradeHouse->addWidget(CB_AllHouse, 7, 0);
    gradeMaster->addWidget(CB_AllMaster, 7, 0);

    auto* escolher = new QLabel(u"Escolher as informações que serão transportadas para Excel."_s, this);
    auto* ordem = new QLabel(u"A planilha será montada na ordem indicada abaixo."_s, this);
    EdQte = named(new QLineEdit(this), "EdQte");
    EdTitulo = named(new QLineEdit(this), "EdTitulo");
    Ed_De = named(new QLineEdit(this), "Ed_De");
    Ed_Ate = named(new QLineEdit(this), "Ed_Ate");
    for (QLineEdit* oculto : {EdQte, EdTitulo, Ed_De, Ed_Ate})
        oculto->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Confirma"_s, u"Visualiza Excel"_s);
    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Fechar"_s, u"Fechar"_s);

    auto* gruposSlots = new QHBoxLayout;
    gruposSlots->addWidget(house);
    gruposSlots->addWidget(master);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addWidget(escolher);
    box->addWidget(ordem);
    box->addWidget(opcao);
    box->addLayout(gruposSlots, 1);
    box->addLayout(botoes);

    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(CB_AllHouse, &QCheckBox::clicked, this, ui::guard([this] { CB_AllHouseClick(); }));
    connect(CB_AllMaster, &QCheckBox::clicked, this, ui::guard([this] { CB_AllMasterClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, [this] { SB_CancelaClick(); });
    registerTexts();
}

std::vector<QCheckBox*> TF_CotaTruck_RelatExcel::Colunas() const
{
    return {CB_NrCota, CB_DtCota, CB_Status, CB_Carga,  CB_Cliente, CB_Transp, CB_OriLoc, CB_OriTer, CB_DesLoc,
            CB_DesTer, CB_Vende,  CB_Custom, CB_AdValor, CB_Modal,  CB_Transfe, CB_Follow, CB_Valida, CB_Pedido};
}

void TF_CotaTruck_RelatExcel::FormShow()
{
    const TF_EndNomes nomes;
    const QString taxa = MaiusculaSimples(Tr(u"Taxa:"_s));
    for (int n = 1; n <= kSlotsCota; ++n) {
        CB_TxVe[n]->setText(nomes.CB_FixoHo[n] ? nomes.EdTxHo[n] : taxa + u" "_s + QString::number(n));
        CB_TxCo[n]->setText(nomes.CB_FixoMa[n] ? nomes.EdTxMa[n] : taxa + u" "_s + QString::number(n));
    }
    CB_DtCota->setText(Tr(u"Data"_s) + u" "_s + Tr(u"e"_s) + u" "_s + Tr(u"Hora"_s) + u" - "_s + Tr(u"Cotação"_s));
    const QString local = Tr(u"Local"_s);
    const QString terminal = Tr(u"Terminal"_s);
    CB_OriLoc->setText(Tr(u"Origem"_s) + u" - "_s + local);
    CB_OriTer->setText(Tr(u"Origem"_s) + u" - "_s + terminal);
    CB_DesLoc->setText(Tr(u"Destino"_s) + u" - "_s + local);
    CB_DesTer->setText(Tr(u"Destino"_s) + u" - "_s + terminal);
    CB_Status->setText(u"Status / "_s + Tr(u"Viagem"_s));
}

void TF_CotaTruck_RelatExcel::CB_TodosClick()
{
    for (QCheckBox* c : Colunas())
        c->setChecked(CB_Todos->isChecked());
}

void TF_CotaTruck_RelatExcel::CB_AllHouseClick()
{
    for (int n = 1; n <= kSlotsCota; ++n)
        CB_TxVe[n]->setChecked(CB_AllHouse->isChecked());
}

void TF_CotaTruck_RelatExcel::CB_AllMasterClick()
{
    for (int n = 1; n <= kSlotsCota; ++n)
        CB_TxCo[n]->setChecked(CB_AllMaster->isChecked());
}

void TF_CotaTruck_RelatExcel::SB_ExcelClick()
{
    const std::vector<QCheckBox*> colunas = Colunas();
    if (std::none_of(colunas.begin(), colunas.end(), [](QCheckBox* c) { return c->isChecked(); })) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = session().relat().qyCota;
    QWidget* lista = parentWidget();
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    // However the run ends, the button, the grid and the bar come back, and
    // the list stands on its first row.
    excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(relatorio::QuantidadeEntregue(q, EdQte), 0);
        excel::Workbook book;
        MontaPlanilha(book.activeSheet());
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

int TF_CotaTruck_RelatExcel::MontaPlanilha(excel::Sheet& s)
{
    db::Query& lista = session().relat().qyCota;
    s.cell(1, 1).setValue(windowTitle());
    s.cell(2, 1).setValue(Tr(u"De"_s) + u": "_s + Ed_De->text() + u" "_s + Tr(u"Até"_s) + u": "_s + Ed_Ate->text());
    s.cell(3, 1).setValue(EdTitulo->text());

    int col = 1;
    s.cell(5, col++).setValue(u"."_s);
    const auto cabecalho = [&](const QString& t) { return s.cell(5, col++).setValue(t); };
    for (QCheckBox* c : Colunas()) {
        if (!c->isChecked())
            continue;
        if (c == CB_DtCota) {
            cabecalho(Tr(u"Data"_s));
            cabecalho(Tr(u"Hora"_s));
        } else if (c == CB_Status) {
            cabecalho(u"Status"_s);
            cabecalho(Tr(u"Viagem"_s));
        } else if (c == CB_Cliente) {
            cabecalho(c->text());
            cabecalho(u"Ref."_s);
        } else if (c == CB_Vende) {
            cabecalho(Tr(u"Vendedor"_s) + u" "_s + Tr(u"Cotação"_s));
            cabecalho(Tr(u"Sigla"_s));
            cabecalho(Tr(u"Vendedor"_s) + u" (Cl Exp)"_s);
            cabecalho(Tr(u"Vendedor"_s) + u" (Cl Imp)"_s);
        } else if (c == CB_Follow) {
            for (const char* n : {" 1", " 2"}) {
                cabecalho(u"FUP "_s + Tr(u"Nome"_s) + QLatin1String(n));
                cabecalho(u"FUP "_s + Tr(u"Data"_s) + QLatin1String(n));
            }
        } else if (c == CB_Pedido) {
            for (int i = 0; i < 3; ++i)
                cabecalho(c->text());
        } else {
            cabecalho(c->text());
        }
    }
    const auto cabecalhoSlots = [&](QCheckBox* const (&caixas)[kSlotsCota + 1], const QString& marca) {
        for (int n = 1; n <= kSlotsCota; ++n) {
            if (!caixas[n]->isChecked())
                continue;
            cabecalho(marca + caixas[n]->text()).setHorizontalAlignment(kDireitaCota);
            cabecalho(u"$"_s).setHorizontalAlignment(kCentroCota);
            cabecalho(QString());
        }
    };
    cabecalhoSlots(CB_TxVe, u"(H) "_s);
    cabecalhoSlots(CB_TxCo, u"(M) "_s);

    // The currency codes, read once.
    QHash<int, QString> siglas;
    {
        db::Query moedas(&session().connection());
        moedas.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s};
        moedas.open();
        const db::CloseOnExit fecha(moedas);
        for (moedas.first(); !moedas.eof(); moedas.next())
            siglas.insert(moedas.fieldByName(u"Mo_Codigo"_s).asInteger(), moedas.fieldByName(u"Mo_Sigla"_s).asString());
    }

    // Every listed quotation with its slot rows and the names of its seller
    // and client, in the list's order.
    db::Query busca(&session().connection());
    busca.cachedUpdates = false;
    const QString ordemLista = lista.SQL.isEmpty() ? u"Order by Cot_Numero"_s : lista.SQL.last();
    plperiodo::AbreSobreLista(lista, busca, SqlPlanilhaCotas(ordemLista), u"Cot_Codigo"_s);
    const db::CloseOnExit fecha(busca);

    const QString texto = u"@"_s;
    const QString duas = MascaraExcelDuasCasas();
    const QString data = MascaraExcelData();
    const QString pais = session().constantes().EdLocPais;
    int linha = 5;
    int anterior = -1;
    for (busca.first(); !busca.eof(); busca.next()) {
        const int codigo = busca.fieldByName(u"Cot_Codigo"_s).asInteger();
        // A quotation with more than one slot row shows its first.
        if (codigo == anterior)
            continue;
        anterior = codigo;
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        const auto campo = [&](const QString& nome) { return busca.fieldByName(nome).asString(); };
        col = 2;
        const auto escreve = [&](const QString& v, const QString& formato = QString()) {
            excel::Range r = s.cell(linha, col++);
            if (!formato.isEmpty())
                r.setNumberFormat(formato);
            if (!v.isEmpty())
                r.setValue(v);
        };
        const auto escreveData = [&](const QString& nome) {
            excel::Range r = s.cell(linha, col++);
            r.setNumberFormat(data);
            const QDate d = busca.fieldByName(nome).asDate();
            if (db::dateSet(d))
                r.setValue(d);
        };
        const auto escreveValor = [&](double v) {
            excel::Range r = s.cell(linha, col++);
            r.setNumberFormat(duas);
            if (v != 0)
                r.setValue(v);
        };
        for (QCheckBox* c : Colunas()) {
            if (!c->isChecked())
                continue;
            if (c == CB_NrCota) escreve(campo(u"Cot_Numero"_s), texto);
            else if (c == CB_DtCota) {
                escreveData(u"Cot_IncluData"_s);
                excel::Range r = s.cell(linha, col++);
                r.setExcelNumberFormat(u"h:mm;@"_s);
                const QDateTime hora = busca.fieldByName(u"Cot_IncluHora"_s).asDateTime();
                const int ms = hora.isValid() ? hora.time().msecsSinceStartOfDay() : 0;
                if (ms > 0)
                    r.setValue(ms / 86400000.0);
            } else if (c == CB_Status) {
                escreve(StatusPlanilha(campo(u"Cot_Status"_s)));
                escreve(NomeViagem(campo(u"Cot_TipoExpImp"_s)));
            } else if (c == CB_Carga) escreve(aviso::TipoCargaLocal(campo(u"Cot_Carga"_s), pais), texto);
            else if (c == CB_Cliente) {
                escreve(campo(u"Cot_ClienteNome"_s), texto);
                escreve(campo(u"Cot_ClienteRef"_s), texto);
            } else if (c == CB_Transp) escreve(campo(u"Cot_TranspNome"_s));
            else if (c == CB_OriLoc) escreve(campo(u"Cot_OriNome"_s), texto);
            else if (c == CB_OriTer) escreve(campo(u"Cot_TermOriNome"_s), texto);
            else if (c == CB_DesLoc) escreve(campo(u"Cot_DesNome"_s), texto);
            else if (c == CB_DesTer) escreve(campo(u"Cot_TermDesNome"_s), texto);
            else if (c == CB_Vende) {
                escreve(campo(u"Cot_VendNome"_s), texto);
                escreve(campo(u"Ve_TipoComissao"_s));
                escreve(campo(u"Cl_VendExpoNome"_s), texto);
                escreve(campo(u"Cl_VendImpoNome"_s), texto);
            } else if (c == CB_Custom) escreve(campo(u"Cot_CustNome"_s));
            else if (c == CB_AdValor) escreveValor(busca.fieldByName(u"Cot_AdValoremPorc"_s).asFloat());
            else if (c == CB_Modal) escreve(campo(u"Cot_IntegraModal"_s));
            else if (c == CB_Transfe) escreveData(u"Cot_Transf_Data"_s);
            else if (c == CB_Follow) {
                escreve(campo(u"Cot_FUPNome1"_s), texto);
                escreveData(u"Cot_FUPData1"_s);
                escreve(campo(u"Cot_FUPNome2"_s), texto);
                escreveData(u"Cot_FUPData2"_s);
            } else if (c == CB_Valida) escreveData(u"Cot_Validade"_s);
            else if (c == CB_Pedido) {
                escreve(campo(u"Cot_PedidoNome"_s), texto);
                escreve(campo(u"Cot_PedidoObs1"_s), texto);
                escreve(campo(u"Cot_PedidoObs2"_s), texto);
            }
        }
        const auto escreveSlots = [&](QCheckBox* const (&caixas)[kSlotsCota + 1], const QString& prefixo) {
            for (int n = 1; n <= kSlotsCota; ++n) {
                if (!caixas[n]->isChecked())
                    continue;
                const QString tx = prefixo + u"_Tx"_s + QString::number(n);
                escreveValor(busca.fieldByName(tx + u"Valor"_s).asFloat());
                const int moeda = busca.fieldByName(tx + u"Moeda"_s).asInteger();
                escreve(moeda > 0 ? siglas.value(moeda) : QString());
                const QString lado = campo(tx + u"Pgto"_s);
                escreve(lado == u"PREPAID"_s ? u"PP"_s : lado == u"COLLECT"_s ? u"CC"_s : QString());
            }
        };
        escreveSlots(CB_TxVe, u"Ctt"_s);
        escreveSlots(CB_TxCo, u"Ctc"_s);
    }
    ProgressBar1->setValue(0);
    excel::styleList(s, s.range(1, 1, 3, 1), s.range(5, 1, 5, excel::columnNumber(u"FT"_s)), linha + 1);
    return linha;
}

void TF_CotaTruck_RelatExcel::SB_CancelaClick()
{
    close();
}
