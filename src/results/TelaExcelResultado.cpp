#include "results/TelaExcelResultado.h"

#include "calendar/U_Periodo.h"
#include "periodo/LotesPassagem.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "results/U_ResultPeriodo.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using ui::named;

namespace resultado {

TelaExcelResultado::TelaExcelResultado(const relatorio::Descricao& d, const FolhaResultado& folha, const char* nome,
                                       QWidget* owner)
    : relatorio::TF_RelatorioExcel(d, nome, owner), folha_(folha)
{
    setWindowTitle(u"Excel"_s);
    NomeiaPeriodo(L_De, L_Ate, L_Qte, Ed_pp1, Ed_pp2);
    GroupBox1 = named(GroupBox7, "GroupBox1");
    GB_Colunas = named(GroupBox2, "GB_Colunas");
    GB_Colunas->setTitle(u"GERAL:"_s);
    // These screens offer no "Todos".
    CB_TodosCampos->hide();

    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    // Beside Excel, in the frame's row of buttons.
    for (QObject* filho : layout()->children())
        if (auto* linha = qobject_cast<QBoxLayout*>(filho); linha && linha->indexOf(SB_Excel) >= 0) {
            const int depois = linha->indexOf(SB_Excel) + 1;
            linha->insertWidget(depois, SB_Calculadora);
            linha->insertWidget(depois, SB_Calendario);
        }
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    registerTexts();
}

QString TelaExcelResultado::TituloPlanilha() const
{
    return planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text());
}

void TelaExcelResultado::SB_FecharClick()
{
    close();
}

void TelaExcelResultado::SB_CalendarioClick()
{
    AbreCalendario();
}

void TelaExcelResultado::SB_CalculadoraClick()
{
    AbreCalculadora();
}

relatorio::Descricao DescricaoExcel(relatorio::Descricao d, const FolhaResultado& folha)
{
    // The general columns' cells name the fields the export's pass reads;
    // the rows themselves are written by TelaExcelResultado::EscreveLinhas.
    std::vector<relatorio::ColunaExcel> colunas;
    for (const ColunaGeral& g : folha.colunas) {
        relatorio::CelulaExcel celula{relatorio::Celula::Texto, g.campo, g.centrada ? excel::AlignCenter : 0, {}, {}};
        relatorio::ColunaExcel c{QLatin1String(g.caixa), g.legenda, {QString()}, {std::move(celula)}};
        c.tituloCentrado = g.centrada;
        c.lugar = g.lugar;
        colunas.push_back(std::move(c));
    }
    d.excel = std::move(colunas);
    d.caixasPorColuna = folha.porColuna;
    d.tituloDaCaixa = true;
    d.colunaAVazia = true;
    d.assinatura = false;
    d.chaveLinha = folha.chaveLinha;
    d.titulosFinais = folha.titulos;
    return d;
}

QStringList LeituraFolhas(const QString& tabela, const QString& chave, const std::vector<QStringList>& grupos)
{
    QStringList colunas{chave};
    for (const QStringList& grupo : grupos)
        colunas << grupo;
    colunas << u"Cs_ResultValor"_s << u"Mo_Sigla"_s;
    return {u"SELECT "_s + colunas.join(u", "_s) + u" from "_s + tabela, u"LEFT OUTER JOIN A_Moeda"_s,
            u"ON Cs_ResultMoeda = Mo_Codigo"_s, u"where "_s + chave + u" IN (:lista)"_s,
            u"Order by "_s + chave + u", Cs_Codigo DESC"_s};
}

// The result sheets of the rows of an export's pass, read for each batch of
// its rows as the pass reaches it (one statement a batch): by key, the
// amounts of its groups, its result and its currency's sign, NULL as zero
// and as no text. A key with several sheets keeps the last read, its lowest.
class FolhasDaPassagem {
public:
    FolhasDaPassagem(const FolhaResultado& folha, db::Query& passagem, int& lidas)
        : leitura_(folha.leitura), lidas_(lidas)
    {
        for (const QStringList& grupo : folha.grupos)
            valores_ += int(grupo.size());
        // the result after the amounts
        ++valores_;
        coluna_ = relatorio::ColunaDaPassagem(passagem, folha.chaveLinha);
    }
    // The figures of the pass's current row's sheet, `valores` of them, and
    // its currency; false without a sheet.
    bool linha(db::Query& passagem, const double*& valores, const QString*& moeda)
    {
        if (coluna_ < 0 || passagem.eof())
            return false;
        if (!relatorio::DentroDoLote(passagem, de_, ate_))
            le(passagem);
        const qint64 chave = relatorio::ChaveDaLinha(passagem, coluna_, kNenhuma);
        const auto i = posicao_.constFind(chave);
        if (chave == kNenhuma || i == posicao_.constEnd())
            return false;
        valores = &figuras_[size_t(*i) * size_t(valores_)];
        moeda = &moedas_[size_t(*i)];
        return true;
    }

private:
    static constexpr qint64 kNenhuma = std::numeric_limits<qint64>::min();
    void le(db::Query& passagem)
    {
        posicao_.clear();
        figuras_.clear();
        moedas_.clear();
        const QStringList chaves = relatorio::ChavesDoLote(passagem, coluna_, de_, ate_);
        if (chaves.isEmpty())
            return;
        db::Query busca;
        relatorio::AbreSobreChaves(busca, leitura_, chaves);
        ++lidas_;
        // The statement's columns are the key, the amounts, the result and
        // the currency, in that order (LeituraFolhas).
        relatorio::PercorreBusca(busca, [&](db::Query& b) {
            const qint64 chave = relatorio::ChaveDaLinha(b, 0, kNenhuma);
            auto i = posicao_.find(chave);
            if (i == posicao_.end()) {
                i = posicao_.insert(chave, int(moedas_.size()));
                figuras_.resize(figuras_.size() + size_t(valores_));
                moedas_.emplace_back();
            }
            double* v = &figuras_[size_t(*i) * size_t(valores_)];
            for (int k = 0; k < valores_; ++k) {
                const db::Field f = b.field(k + 1);
                v[k] = f.isNull() ? 0.0 : f.asFloat();
            }
            const db::Field m = b.field(valores_ + 1);
            moedas_[size_t(*i)] = m.isNull() ? QString() : m.asString();
        });
    }
    const QStringList leitura_;
    int& lidas_;
    int valores_ = 0;
    int coluna_ = -1;
    int de_ = 0, ate_ = 0; // the rows of the pass (by recNo) the batch covers
    QHash<qint64, int> posicao_;
    std::vector<double> figuras_;
    std::vector<QString> moedas_;
};

// A ticked general column and its field's index in the pass.
struct TelaExcelResultado::Marcada {
    const ColunaGeral* coluna;
    int campo;
};

TelaExcelResultado::~TelaExcelResultado() = default;

void TelaExcelResultado::LeProprios(db::Query& lista)
{
    marcadas_.clear();
    const std::vector<QCheckBox*>& caixas = Caixas();
    for (size_t i = 0; i < caixas.size() && i < folha_.colunas.size(); ++i)
        if (caixas[i]->isChecked())
            marcadas_.push_back({&folha_.colunas[i], lista.fieldIndex(folha_.colunas[i].campo)});
    folhas_ = std::make_unique<FolhasDaPassagem>(folha_, lista, Consultas);
    mascara_ = MascaraExcelDuasCasas();
}

int TelaExcelResultado::EscreveLinhas(excel::Sheet& s, bool externa, int linha, const relatorio::LinhaExcel& valores)
{
    db::Query& q = valores.consulta();
    ++linha;
    s.cell(linha, 1).setValue(QString());
    int col = 1;
    for (const Marcada& m : marcadas_) {
        excel::Range c = s.cell(linha, ++col);
        if (m.coluna->centrada)
            c.setHorizontalAlignment(excel::AlignCenter);
        c.setNumberFormat(u"@"_s);
        if (m.campo < 0) {
            c.setValue(QString());
            continue;
        }
        const db::Field f = q.field(m.campo);
        switch (m.coluna->tipo) {
        case ColunaGeral::Texto:
            c.setValue(f.asString());
            break;
        case ColunaGeral::Data:
            c.setValue(db::dateSetText(relatorio::DataDoValor(f.isNull() ? QVariant() : f.value())));
            break;
        case ColunaGeral::Direcao:
            c.setValue(PalavraDirecao(f.asString()));
            break;
        }
    }
    // The sheet's figures: a separator before each group of amounts, then
    // ".", the currency centred as text and the result; an amount that
    // rounds to no cent stays empty.
    const double* figuras = nullptr;
    const QString* moeda = nullptr;
    const bool temFolha = folhas_ && folhas_->linha(q, figuras, moeda);
    const auto valor = [&](int k) {
        excel::Range c = s.cell(linha, ++col);
        const double v = temFolha ? figuras[k] : 0.0;
        if (!text::sameCents(v, 0.0))
            c.setNumberFormat(mascara_).setValue(v);
    };
    int k = 0;
    for (const QStringList& grupo : folha_.grupos) {
        s.cell(linha, ++col).setValue(QString());
        for (qsizetype n = 0; n < grupo.size(); ++n)
            valor(k++);
    }
    s.cell(linha, ++col).setValue(u"."_s);
    s.cell(linha, ++col)
        .setHorizontalAlignment(excel::AlignCenter)
        .setNumberFormat(u"@"_s)
        .setValue(temFolha ? *moeda : QString());
    valor(k);
    FechaLinha(s, externa, linha, col);
    return linha;
}

void TelaExcelResultado::FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha)
{
    // What the pass held goes with it.
    folhas_.reset();
    relatorio::TF_RelatorioExcel::FechaPlanilha(s, externa, linhaTitulos, ultimaLinha);
}

} // namespace resultado
