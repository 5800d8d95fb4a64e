#include "registrations/Registration.h"

#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

namespace {

using ui::named;
using ui::textButton;

} // namespace

TF_CadastroProcura::TF_CadastroProcura(Registro registro, QWidget* owner)
    : ui::Form(owner), reg_(std::move(registro))
{

    Label1 = named(new QLabel(QStringLiteral("Digite o Nome:"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    ui::forceUpperCase(Edit1);
    SB_Confirma = textButton(this, "SB_Confirma", QStringLiteral("Confirmar"), QString());
    SB_Cancel = textButton(this, "SB_Cancel", QStringLiteral("X"), QStringLiteral("Fechar"));
    SB_Excel = textButton(this, "SB_Excel", QStringLiteral("Excel"), QStringLiteral("Excel"));
    SB_Excel->setVisible(!reg_.excel.empty() || reg_.telaExcel);
    SB_Cancel->setVisible(!reg_.listaSoLocaliza);
    LabPesquisa = named(new QLabel(this), "LabPesquisa");
    LabOrdena = named(new QLabel(this), "LabOrdena");
    GB_Qte = named(new QGroupBox(QStringLiteral("Qtde"), this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    auto* qte = new QHBoxLayout(GB_Qte);
    qte->addWidget(L_Qte);
    GB_Qte->setVisible(reg_.contagem == Contagem::Total);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas;
    for (const ColunaLista& c : reg_.lista) {
        ui::GridColumn g;
        g.field = c.campo;
        g.title = c.titulo;
        g.width = c.largura;
        g.format = c.formato;
        colunas.push_back(std::move(g));
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(reg_.fonte);
    auto* centrado = new ui::CentredDelegate(DBGrid1);
    for (int i = 0; i < int(reg_.lista.size()); ++i)
        if (reg_.lista[size_t(i)].centrado)
            DBGrid1->setItemDelegateForColumn(i, centrado);
    // No row can be deleted from the list.
    listKeys({DBGrid1});

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Editparam = named(new QLineEdit(this), "Editparam");
    Editparam->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(Edit1, 1);
    topo->addWidget(SB_Confirma);
    topo->addWidget(SB_Excel);
    topo->addWidget(SB_Cancel);
    auto* labels = new QVBoxLayout;
    labels->addWidget(LabPesquisa);
    labels->addWidget(LabOrdena);
    auto* meio = new QHBoxLayout;
    meio->addLayout(labels, 1);
    meio->addWidget(GB_Qte);
    LabPesquisa->setVisible(!reg_.listaSoLocaliza);
    LabOrdena->setVisible(!reg_.listaSoLocaliza);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(meio);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    resize(560, 420);

    connect(Edit1, &QLineEdit::textChanged, this, ui::guard([this] { Edit1Change(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
}

void TF_CadastroProcura::pronto()
{
    registerTexts();
}

void TF_CadastroProcura::FormShow()
{
    if (!reg_.tituloLista.isEmpty())
        setWindowTitle(TraduzPalavras(reg_.tituloLista, reg_.separadorTitulo));
    Edit1->setFocus();
    // A locate list starts where the form that opened it stands.
    if (!reg_.listaSoLocaliza && reg_.consulta && reg_.consulta->active())
        reg_.consulta->first();
    if (reg_.contagem == Contagem::Total)
        MostraContagem();
}

void TF_CadastroProcura::MostraContagem()
{
    if (reg_.consulta)
        pesquisa::ContaAposMostrar(this, *reg_.consulta, [this](int n) { L_Qte->setText(QString::number(n)); });
}

void TF_CadastroProcura::Edit1Change()
{
    db::Query* q = reg_.consulta;
    if (!q || !q->active())
        return;
    const QString palavra = Editparam->text();
    QString campo;
    for (const auto& [p, c] : reg_.localiza)
        if (p.compare(palavra, Qt::CaseInsensitive) == 0)
            campo = c;
    if (campo.isEmpty())
        return;
    const QString texto = Edit1->text();
    if (texto.isEmpty()) {
        q->first();
        return;
    }
    db::LocateOptions o;
    o.caseInsensitive = reg_.localizaIgnoraCaixa;
    o.partialKey = true;
    q->locate(campo, {texto}, o); // without such a row the current row stays
}

void TF_CadastroProcura::SB_ConfirmaClick()
{
    Editparam->setText(reg_.respostaConfirma);
    done(Accepted);
}

void TF_CadastroProcura::SB_CancelClick()
{
    Editparam->setText(reg_.respostaFecha);
    done(Rejected);
}

void TF_CadastroProcura::reject()
{
    SB_CancelClick();
}

int TF_CadastroProcura::ContaRegistros()
{
    db::Query& q = *reg_.consulta;
    q.first();
    // Counted by the database: the list keeps only the rows it has shown.
    return db::countRows(q);
}

void TF_CadastroProcura::SB_ExcelClick()
{
    if (!reg_.direitos.excel.isEmpty() && !TemNivel(reg_.direitos.excel))
        return;
    // The export walks every row: the list is left on the first row again
    // or, where the member keeps it, on the last.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, reg_.consulta,
                               reg_.excelVoltaAoInicio ? excel::RowAfter::First : excel::RowAfter::Last});
    if (reg_.telaExcel) {
        // The option screen writes the workbook itself; it gets every row.
        const int n = ContaRegistros();
        reg_.telaExcel(this, n);
        return;
    }
    excel::writeOrSay(MD, [&] {
        exporta.countRows(ContaRegistros());
        GeraExcel();
    });
}

void TF_CadastroProcura::GeraExcel()
{
    // The rows go to the file as they are written: a registry of any length
    // never stays in memory.
    excel::Workbook book;
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_CadastroProcura::MontaPlanilha(excel::Sheet& sheet)
{
    // The rows through a pass of their own (the list keeps what it has
    // read), reading only the columns the sheet writes: a registry's rows
    // also hold its free texts and pictures.
    QStringList campos;
    for (const ColunaExcel& c : reg_.excel)
        if (!c.campo.isEmpty() && !campos.contains(c.campo, Qt::CaseInsensitive))
            campos << c.campo;
    db::ListPass q(*reg_.consulta, campos);
    sheet.cell(1, reg_.excelColunaTitulo).setValue(reg_.excelTitulo.isEmpty() ? windowTitle() : Tr(reg_.excelTitulo));

    struct Coluna {
        const ColunaExcel* c;
        int campo;
        db::FieldType tipo;
    };
    std::vector<Coluna> colunas;
    for (const ColunaExcel& c : reg_.excel) {
        if (c.campo.isEmpty()) {
            colunas.push_back({&c, -1, db::FieldType::Text});
        } else {
            const db::Field f = q.fieldByName(c.campo); // a column the query lacks fails the export
            colunas.push_back({&c, f.index(), f.type()});
        }
        sheet.cell(3, int(colunas.size())).setValue(c.traduz ? Tr(c.titulo) : c.titulo);
    }
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range titulos = sheet.range(3, 1, 3, reg_.excelUltimaColuna);
    excel::styleListHead(sheet.cell(1, reg_.excelColunaTitulo), titulos);
    sheet.fitFrom(3);

    int linha = 3;
    excel::RowProgress progresso(ProgressBar1);
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        progresso.next();
        for (int j = 0; j < int(colunas.size()); ++j) {
            const Coluna& c = colunas[size_t(j)];
            excel::Range cell = sheet.cell(linha, j + 1);
            if (c.campo < 0) {
                cell.setValue(c.c->constante);
                continue;
            }
            const QVariant v = q.field(c.campo).value();
            if (!c.c->seVerdade.isEmpty()) {
                if (ui::fieldText(v, c.tipo) == QLatin1String("True")) {
                    cell.setNumberFormat(QStringLiteral("@"));
                    cell.setValue(c.c->seVerdade);
                }
            } else if (c.c->formato.isEmpty() && !c.c->numero) {
                // Text format first, so a value that looks like a number or a
                // date stays as it is written in the list.
                cell.setNumberFormat(QStringLiteral("@"));
                cell.setValue(ui::fieldText(v, c.tipo));
            } else {
                if (!c.c->formato.isEmpty())
                    cell.setNumberFormat(c.c->formato);
                if (!v.isNull() && v.isValid())
                    cell.setValue(v.toDouble());
            }
            if (c.c->alinhamento)
                cell.setHorizontalAlignment(c.c->alinhamento);
        }
        sheet.release(linha);
    }
    excel::fitList(sheet, titulos, linha + 2);
}

} // namespace cadastro
