#pragma once
// The "Add Stop Band Zeros" dialog (`TAddZeros`, one of the permanent forms): up to ten
// transmission zeros as frequency ratios or frequencies, each with an optional ladder position.
// Every edit rebuilds the design's stop-band zero list (`ApplyZeros`). The box syntax and the
// ratio/frequency conversions are approx/zero_entry.h.
#include "platform/controls.h"

class TAddZeros : public TForm {
public:
    explicit TAddZeros(TComponent* owner);
    ~TAddZeros() override;

    static constexpr int box_count = 10;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void ZeroFormatClick(TObject* Sender);
    void OKClick(TObject* Sender);
    void ClearClick(TObject* Sender);
    void CancelClick(TObject* Sender);
    void AutoSequenceClick(TObject* Sender);
    void DefSeqClick(TObject* Sender);
    // The spinner of position box k (1 .. 10): the position moves by one within 1 .. 20.
    void SeqTabChange(int k);
    void ShowSyntaxHints(bool show);

    // Rebuilds the stop-band zero list from the boxes.
    void ApplyZeros();
    // Fills the ladder positions `iseq`[1..n] of the stop-band zero list `zeros` by the
    // automatic rules; with force false and "Auto Sequence" clear the typed positions stand.
    void DefaultSequence(bool force);
    // Computes the order figures and shows the zero boxes the order allows (box k while
    // TotalOrder > 2k - 1), each position box with its zero box; the boxes take the main
    // window's row height.
    void LayoutFields();

    int TotalOrder = 0;
    int OrderSpread = 0;
    int SpinPos[21] = {};

    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Zerotxt1 = nullptr;
    TLabel* Zerotxt2 = nullptr;
    TLabel* Seqtxt1 = nullptr;
    TLabel* Seqtxt2 = nullptr;
    TLabel* Hint1 = nullptr;
    TLabel* Hint2 = nullptr;
    TLabel* Hint3 = nullptr;
    TLabel* Hint4 = nullptr;
    TEdit* Zero[box_count + 1] = {};        // Zero1 .. Zero10 in slots 1 .. 10
    TEdit* Seq[box_count + 1] = {};         // Seq1 .. Seq10
    TScrollBar* SeqTab[box_count + 1] = {};  // Seq1Tab .. Seq10Tab
    TRadioGroup* ZeroFormat = nullptr;
    TCheckBox* AutoSequence = nullptr;
    TButton* DefSeq = nullptr;
    TButton* OK = nullptr;
    TButton* Clear = nullptr;
    TButton* Cancel = nullptr;

private:
    void colour_from_palette();
    void size_and_centre();
    void title_for_format();
    bool frequency_format() const;
};
