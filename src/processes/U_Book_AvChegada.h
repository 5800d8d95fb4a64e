#pragma once
// The arrival notice to the client of a trucking house: the notice engine
// (TelaAviso) with the arrival notice's subject boxes, its date lines, the
// charges with their IVA amount and the totals per currency (kept in the
// session's scratch table tmp_Total through TDM_Serv.qyTotal), the client's
// addresses by the master's direction and the body kept in the history.
#include "processes/TelaAviso.h"

class QCheckBox;
class QLineEdit;

// The arrival notice's page: the shared pieces plus the client lines and the
// totals band.
class TF_Book_AvChegadaPDF : public aviso::LayoutAviso {
public:
    TF_Book_AvChegadaPDF();

    report::Label* L_RazaoCli;
    report::Label* L_RefCli;
    report::Memo* RLM_TT_Vl;
    report::Memo* RLM_TT_Md;
    report::Band* BandaTotais;
};

class TF_Book_AvChegada : public aviso::TelaAviso {
    Q_OBJECT
public:
    explicit TF_Book_AvChegada(QWidget* owner = nullptr);
    ~TF_Book_AvChegada() override;

    QLineEdit* Ed_Tipo; // "avchegada", set by the chooser
    QCheckBox* CB_Conhe;
    QCheckBox* CB_ASS_RefHou;

    // Adds `valor` to the total of currency `moeda` in tmp_Total.
    void SomaTotalMoeda(int moeda, const QString& sigla, double valor);

protected:
    std::unique_ptr<aviso::LayoutAviso> CriaLayout() override;
    void MontaAviso(aviso::LayoutAviso& layout) override;
    void CorpoAviso() override;
    QString Destinatarios() override;
    QString MarcaIVA(const aviso::LinhaTaxa& linha, double iva) const override;
    void AbreAviso() override;
    void LinhasProprias(const QString& depoisDe) override;
    void AntesTaxas() override;
    void SomaTaxa(const aviso::LinhaTaxa& linha, double iva) override;
    void DepoisTaxas() override;
    QStringList HistoricoEmail(const QString& corpo) const override;

private:
    QString NomeCliente() const;
    TF_Book_AvChegadaPDF* pdf_ = nullptr;
};
