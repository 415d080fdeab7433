// What every library tells a host: its types, their ports and hints, and
// the shape of the descriptor records.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>

#include "test-host.h"

namespace {

// One expected port. Its place in the vector is its port index, and kind and hint are compared as
// whole bit masks, so an extra flag fails as surely as a missing one.
struct Port {
  int kind;
  const char *name;
  int hint;
  float lower, upper; // compared only where the hint is bounded
};

// One expected descriptor, addressed by library and index. Rows are filled by position, so a new
// field in the middle would shift the values of every row in the table.
struct Type {
  const char *library;
  unsigned long index;
  unsigned long id;
  const char *label;
  const char *name;
  int properties;
  // These say whether the optional callback pointers are set. run_adding also stands for
  // set_run_adding_gain, since the two are expected together.
  bool activate, run_adding, deactivate;
  std::vector<Port> ports;
};

// LADSPA port masks: input is 1, output 2, control 4 and audio 8. A control input is thus 1 + 4 =
// 5 and an audio output 2 + 8 = 10.
constexpr int CI = 5, CO = 6, AI = 9, AO = 10;

// The second channel's ports are inserted next to the first's, not at the end. Output 1 therefore
// has index 14 in mono but 15 in stereo, and latency is last in both, giving 16 and 18 ports.
std::vector<Port> cellular_ports(bool stereo) {
  // Hints are LADSPA bit masks whose low two bits mean bounded below and above. For example, 515
  // is 512 + 3, bounded on both sides with default 0, and 547 adds 32 for integer.
  std::vector<Port> p = {
      {CI, "Reference Level (dB)", 515, -20, 0},
      {CI, "Silence threshold (dB)", 131, -80, 0},
      {CI, "Cell Duration (s)", 131, 0.1f, 60},
      {CI, "Algorithm", 547, 0, 2},
      {CI, "Up Cell number", 611, 1, 64},
      {CI, "Up speed (dB/s)", 131, 0.01f, 20},
      {CI, "Up Max (dB)", 131, 0, 30},
      {CI, "Down Cell number", 611, 1, 64},
      {CI, "Down speed (dB/s)", 259, -20, -0.01f},
      {CI, "Down Max (dB)", 131, -30, 0},
      {CO, "Gain (dB)", 3, -50, 30},
      {CO, "Target Level (dB)", 3, -50, 30},
      {CO, "Max Evaluation (dB)", 3, -50, 30},
      {AI, "Input 1", 0, 0, 0},
  };
  if (stereo)
    p.push_back({AI, "Input 2", 0, 0, 0});
  p.push_back({AO, "Output 1", 0, 0, 0});
  if (stereo)
    p.push_back({AO, "Output 2", 0, 0, 0});
  p.push_back({CO, "latency", 0, 0, 0});
  return p;
}

// Gives 32 ports: 5 general controls, 4 groups of 5 controls, then 7 result, audio and latency
// ports.
std::vector<Port> meter_ports() {
  std::vector<Port> p = {
      {CI, "Vu-meter gain (dB)", 195, -70, 70},         {CI, "Solo Tone (0=No, 1=yes)", 547, 0, 1},
      {CI, "Audio/Tone Crossfader (dB)", 259, -132, 0}, {CI, "Tone Duration (s)", 195, 0, 3},
      {CI, "Silence duration (s)", 195, 0, 3},
  };
  // Port keeps only a pointer to its name, so the names are written out as literals, which live as
  // long as the program. A name joined at run time would leave that pointer dangling.
  static const char *const names[4][5] = {
      {"B1 - Vu level (dB)", "B1 - Tone Frequency (Hz)", "B1 - Tone number (0=Disable to 8)", "B1 - Hold time (s)",
       "B1 - Tone Level (dB)"},
      {"B2 - Vu level (dB)", "B2 - Tone Frequency (Hz)", "B2 - Tone number (0=Disable to 8)", "B2 - Hold time (s)",
       "B2 - Tone Level (dB)"},
      {"B3 - Vu level (dB)", "B3 - Tone Frequency (Hz)", "B3 - Tone number (0=Disable to 8)", "B3 - Hold time (s)",
       "B3 - Tone Level (dB)"},
      {"B4 - Vu level (dB)", "B4 - Tone Frequency (Hz)", "B4 - Tone number (0=Disable to 8)", "B4 - Hold time (s)",
       "B4 - Tone Level (dB)"},
  };
  // Working group by group keeps the five ports of one group adjacent, so the first group has
  // indices 5 to 9 and the second 10 to 14.
  for (auto &b : names) {
    p.push_back({CI, b[0], 195, -132, 30});
    p.push_back({CI, b[1], 195, 50, 12000});
    p.push_back({CI, b[2], 611, 0, 8});
    p.push_back({CI, b[3], 131, 0, 180});
    p.push_back({CI, b[4], 195, -132, 30});
  }
  p.insert(p.end(), {{CO, "Level + gain (dB)", 3, -50, 30},
                     {CO, "Blind peak meter result (dB)", 3, -50, 30},
                     {AI, "Input 1", 0, 0, 0},
                     {AI, "Input 2", 0, 0, 0},
                     {AO, "Output 1", 0, 0, 0},
                     {AO, "Output 2", 0, 0, 0},
                     {CO, "latency", 0, 0, 0}});
  return p;
}

// Unlike the cellular types, stereo appends its extra pair at the end, so the first eight indices
// mean the same in mono and stereo.
std::vector<Port> mugrada_ports(bool stereo) {
  // Hints 580 and 516 are on/off switches with defaults 1 and 0. They carry no bound flags, so the
  // zeros in their bound columns are placeholders that are not compared.
  std::vector<Port> p = {
      {CI, "Look-ahead (seconds)", 195, 0, 5},
      {CI, "Strength", 259, 0, 1},
      {CI, "Use Maximum Multiplier", 580, 0, 0},
      {CI, "Maximum Multiplier", 195, 0, 20},
      {CI, "Undo", 516, 0, 0},
      {CO, "Current Multiplier", 3, 0, 20},
      {AI, "Input 1", 0, 0, 0},
      {AO, "Output 1", 0, 0, 0},
  };
  if (stereo)
    p.insert(p.end(), {{AI, "Input 2", 0, 0, 0}, {AO, "Output 2", 0, 0, 0}});
  return p;
}

// Shared by muenvo and muenvi, whose ports must match. The times use hint 65, which has a lower
// bound only, so their upper value 0 is ignored, not a limit of zero seconds.
std::vector<Port> dahdsr_ports() {
  return {{AI, "Gate", 4, 0, 0},
          {AI, "Trigger", 4, 0, 0},
          {CI, "Delay Time (s)", 65, 0, 0},
          {CI, "Attack Time (s)", 65, 0, 0},
          {CI, "Hold Time (s)", 65, 0, 0},
          {CI, "Decay Time (s)", 65, 0, 0},
          {CI, "Sustain Level", 323, 0, 1},
          {CI, "Release Time (s)", 65, 0, 0},
          {AO, "Envelope Out", 0, 0, 0}};
}

// Control in the first type of a pair, audio in the second.
int ca(bool audio) {
  return audio ? AI : CI;
}
// The output counterpart of ca, for types whose result port changes between control and audio
// along with their inputs.
int cao(bool audio) {
  return audio ? AO : CO;
}

// Builds the table on the first call and returns the same one afterwards. Being local to a
// function, it is ready whenever the test registration below asks for it, whatever the order in
// which globals are set up.
const std::vector<Type> &types() {
  // The lambda is called at once, so the rows can be added step by step and in loops while the
  // finished table stays const.
  static const std::vector<Type> all = [] {
    std::vector<Type> t;
    // After the name come the property mask, here 4 for LADSPA's hard real-time flag, and the
    // three flags activate, run_adding and deactivate.
    t.push_back({"muzelo_3893", 0, 3893, "muzelo", "Cellular Leveler", 4, true, true, false, cellular_ports(true)});
    t.push_back(
        {"muzelom_3890", 0, 3890, "muzelom", "Cellular Leveler mono", 4, true, true, false, cellular_ports(false)});
    t.push_back({"mutonal_3891", 0, 3891, "mutonal", "Blind Peak Meter", 4, true, true, false, meter_ports()});
    t.push_back({"mulimra_3895",
                 0,
                 3895,
                 "mulimra",
                 "Fast Lookahead limiter mono",
                 4,
                 true,
                 true,
                 false,
                 {{CI, "Input gain (dB)", 515, -20, 20},
                  {CI, "Limit (dB)", 515, -20, 0},
                  {CI, "Release time (s)", 131, 0.01f, 2},
                  {CO, "Attenuation (dB)", 3, 0, 70},
                  {AI, "Input 1", 0, 0, 0},
                  {AO, "Output 1", 0, 0, 0},
                  {CO, "latency", 0, 0, 0}}});
    t.push_back({"muflipa_3896",
                 0,
                 3896,
                 "muflipa",
                 "24/16 Binary Overflow Rectifier",
                 4,
                 true,
                 true,
                 false,
                 {{CI, "Amplitude", 195, 0, 3},
                  {CI, "Make-Up gain (dB)", 259, -24, 0},
                  {AI, "Input 1", 0, 0, 0},
                  {AI, "Input 2", 0, 0, 0},
                  {AO, "Output 1", 0, 0, 0},
                  {AO, "Output 2", 0, 0, 0},
                  {CO, "latency", 0, 0, 0}}});
    t.push_back({"mubalan_3892",
                 0,
                 3892,
                 "mubalan",
                 "Left/Right Amplifier",
                 4,
                 true,
                 true,
                 false,
                 {{CI, "Left gain (dB)", 195, -70, 70},
                  {CI, "Right gain (dB)", 195, -70, 70},
                  {CI, "Swap Channels (0=Normal, 1=Swapped)", 547, 0, 1},
                  {AI, "Input 1", 0, 0, 0},
                  {AI, "Input 2", 0, 0, 0},
                  {AO, "Output 1", 0, 0, 0},
                  {AO, "Output 2", 0, 0, 0},
                  {CO, "latency", 0, 0, 0}}});
    // One library with two types, so the index distinguishes the rows. These are the only rows
    // with a deactivate callback, and their property mask is 0.
    t.push_back(
        {"mugrada-ladspa", 0, 1981, "mugrada_mono", "Mugrada (Mono)", 0, true, false, true, mugrada_ports(false)});
    t.push_back(
        {"mugrada-ladspa", 1, 1982, "mugrada_stereo", "Mugrada (Stereo)", 0, true, false, true, mugrada_ports(true)});
    t.push_back({"muenvo", 0, 2664, "muenvo", "DAHDSR Envelope full exp, adr", 4, true, false, false, dahdsr_ports()});
    t.push_back(
        {"muenvi", 0, 2663, "muenvi", "DAHDSR Envelope linear attack exp dr", 4, true, false, false, dahdsr_ports()});
    // ar also serves as the descriptor index: false becomes 0 and true becomes 1. Each pass adds
    // one type for every paired library, so a pair's two rows are not adjacent, which does no harm
    // because rows are looked up by library and index.
    for (bool ar : {false, true}) {
      t.push_back({"muexpa",
                   ar,
                   ar ? 4401ul : 4400ul,
                   ar ? "power" : "power_cr",
                   ar ? "Power (AR)" : "Power (CR)",
                   4,
                   false,
                   false,
                   false,
                   {{ca(ar), "Base", 0, 0, 0}, {ca(ar), "Exponent", 0, 0, 0}, {cao(ar), "Result", 0, 0, 0}}});
      // A stays audio in both types. Only B follows the rate, and the four outputs are audio
      // throughout.
      t.push_back({"mujudga",
                   ar,
                   ar ? 4441ul : 4440ul,
                   ar ? "comp_aa" : "comp_ac",
                   ar ? "Comparison (AA)" : "Comparison (AC)",
                   4,
                   false,
                   false,
                   false,
                   {{AI, "A", 0, 0, 0},
                    {ca(ar), "B", 0, 0, 0},
                    {AO, "Larger", 0, 0, 0},
                    {AO, "Smaller", 0, 0, 0},
                    {AO, "A > B", 0, 0, 0},
                    {AO, "A = B", 0, 0, 0}}});
      // The gate is audio in both types, while the output follows the rate of the two values it
      // chooses between.
      t.push_back(
          {"yuselka",
           ar,
           ar ? 4421ul : 4420ul,
           ar ? "mux_ar" : "mux_cr",
           ar ? "Multiplexer (AR)" : "Multiplexer (CR)",
           4,
           false,
           false,
           false,
           {{AI, "Gate", 0, 0, 0}, {ca(ar), "Off", 0, 0, 0}, {ca(ar), "On", 0, 0, 0}, {cao(ar), "Output", 0, 0, 0}}});
      // More than the port kind differs here: the first port is named Input in one type and Input
      // 1 in the other, and only the control form of Sign carries a hint.
      t.push_back(
          {"mumagna",
           ar,
           ar ? 2670ul : 2669ul,
           ar ? "signal_abs_ar" : "signal_abs_cr",
           ar ? "Signal Absolute value, negative or positive (AR Controls)"
              : "Signal Absolute value, negative or positive (CR Controls)",
           4,
           false,
           false,
           false,
           {{AI, ar ? "Input 1" : "Input", 0, 0, 0}, {ca(ar), "Sign", ar ? 0 : 580, 0, 0}, {AO, "Output", 0, 0, 0}}});
      // The control forms carry default hints, 512 for 0 and 576 for 1, so the untouched ranges
      // both run from 0 to 1. Neither has bound flags, so no limits are compared.
      t.push_back({"muscala",
                   ar,
                   ar ? 4211ul : 4210ul,
                   ar ? "range_trans_ar" : "range_trans_cr",
                   ar ? "Range Translator (AR Controls)" : "Range Translator (CR Controls)",
                   4,
                   false,
                   false,
                   false,
                   {{ca(ar), "Input Min", ar ? 0 : 512, 0, 0},
                    {ca(ar), "Input Max", ar ? 0 : 576, 0, 0},
                    {ca(ar), "Output Min", ar ? 0 : 512, 0, 0},
                    {ca(ar), "Output Max", ar ? 0 : 576, 0, 0},
                    {AI, "Input", 0, 0, 0},
                    {AO, "Output", 0, 0, 0}}});
      // Both ports change kind together, so the control type has no audio port at all.
      t.push_back({"mupitcha",
                   ar,
                   ar ? 4201ul : 4200ul,
                   ar ? "hz_voct_ar" : "hz_voct_cr",
                   ar ? "Hz to V/Oct Converter (AR)" : "Hz to V/Oct Converter (CR)",
                   4,
                   false,
                   false,
                   false,
                   {{ca(ar), "Input", 0, 0, 0}, {cao(ar), "Output", 0, 0, 0}}});
      // Only Probability changes kind, and its control form defaults to 1 without stating any
      // bounds.
      t.push_back({"muchanca",
                   ar,
                   ar ? 2668ul : 2667ul,
                   ar ? "prob_switch_ar" : "prob_switch_cr",
                   ar ? "Probability Switch (AR Controls)" : "Probability Switch (CR Controls)",
                   4,
                   false,
                   false,
                   false,
                   {{AI, "Input 1", 0, 0, 0},
                    {AI, "Input 2", 0, 0, 0},
                    {ca(ar), "Probability", ar ? 0 : 576, 0, 0},
                    {AO, "Output", 0, 0, 0}}});
      // Only Threshold follows the rate; Continuous Triggering is a control switch in both types.
      // activate must be present because the held value and the previous trigger have to be reset.
      t.push_back({"mufreza",
                   ar,
                   ar ? 4431ul : 4430ul,
                   ar ? "sh_ar" : "sh_cr",
                   ar ? "Sample and Hold (AR Threshold)" : "Sample and Hold (CR Threshold)",
                   4,
                   true,
                   false,
                   false,
                   {{AI, "Input", 0, 0, 0},
                    {AI, "Trigger", 0, 0, 0},
                    {ca(ar), "Threshold", 0, 0, 0},
                    {CI, "Continuous Triggering", 4, 0, 0},
                    {AO, "Output", 0, 0, 0}}});
      // Slide and slew limiter: audio times in the first type, control in the second.
      t.push_back({"muglida",
                   ar,
                   ar ? 2742ul : 2741ul,
                   ar ? "slide_tc" : "slide_ta",
                   ar ? "Slide (TC)" : "Slide (TA)",
                   4,
                   true,
                   false,
                   false,
                   {{AI, "Input", 0, 0, 0},
                    {ca(!ar), "Rise time (s)", 0, 0, 0},
                    {ca(!ar), "Fall time (s)", 0, 0, 0},
                    {AO, "Output", 0, 0, 0}}});
      // ca(!ar) makes index 0 the audio form, so slew_limiter_ra has audio rates and
      // slew_limiter_rc has control rates.
      t.push_back({"murata",
                   ar,
                   ar ? 2744ul : 2743ul,
                   ar ? "slew_limiter_rc" : "slew_limiter_ra",
                   ar ? "Slew limiter (RC)" : "Slew limiter (RA)",
                   4,
                   true,
                   false,
                   false,
                   {{AI, "Input", 0, 0, 0},
                    {ca(!ar), "Rise rate (1/s)", 0, 0, 0},
                    {ca(!ar), "Fall rate (1/s)", 0, 0, 0},
                    {AO, "Output", 0, 0, 0}}});
    }
    t.push_back({"mublenda",
                 0,
                 4410,
                 "fast_xfade",
                 "Fast Crossfade",
                 4,
                 false,
                 false,
                 false,
                 {{AI, "Level", 0, 0, 0}, {AI, "A", 0, 0, 0}, {AI, "B", 0, 0, 0}, {AO, "Output", 0, 0, 0}}});
    // Hint 515 gives Vowel the bounds 0 to 4 and the default 0, but no integer flag, so values
    // between whole numbers are within its declared range.
    t.push_back({"muvowla",
                 0,
                 4300,
                 "formant_vc",
                 "Formant Filter (CR vowel)",
                 4,
                 true,
                 false,
                 false,
                 {{CI, "Vowel", 515, 0, 4}, {AI, "Input", 0, 0, 0}, {AO, "Output", 0, 0, 0}}});
    // Power has hint 577, which is bounded below only, so its 20 is not compared. The other three
    // controls have both bounds checked.
    t.push_back({"mudrumra",
                 0,
                 2670,
                 "wg_mesh_cr",
                 "Simple waveguide mesh (CR Controls)",
                 4,
                 false,
                 false,
                 false,
                 {{AI, "Trigger", 0, 0, 0},
                  {AO, "Output", 0, 0, 0},
                  {CI, "Tension", 195, 0.0001f, 0.22f},
                  {AI, "Power", 577, 0, 20},
                  {CI, "Excitation X", 611, 0.95f, 7.01f},
                  {CI, "Excitation Y", 611, 0.95f, 7.01f}}});
    // Hint 579 is bounded on both sides with default 1, which for Grain Pitch is also the lower
    // bound.
    t.push_back({"yugrain",
                 0,
                 4310,
                 "yorm_masher",
                 "Masher",
                 4,
                 true,
                 false,
                 false,
                 {{AI, "Input", 0, 0, 0},
                  {CI, "Grain Pitch", 579, 1, 10},
                  {CI, "Density", 195, 0, 800},
                  {AO, "Output", 0, 0, 0}}});
    // Hint 323 makes the upper bound the default, so a host starts Bits at 24.
    t.push_back({"muhissa",
                 0,
                 1922,
                 "intNoise",
                 "Integer Noise",
                 4,
                 false,
                 false,
                 false,
                 {{CI, "Bits", 323, 1, 24}, {AO, "Output", 0, 0, 0}}});
    t.push_back({"muhissb",
                 0,
                 1921,
                 "floatNoise",
                 "IEEE Single Precision Noise",
                 4,
                 false,
                 false,
                 false,
                 {{AO, "Output", 0, 0, 0}}});
    // Port names are compared character by character, so Intput has to stay spelt as the library
    // exports it. The output comes before the input here, and the order counts too.
    t.push_back({"muimpa",
                 0,
                 1923,
                 "eir",
                 "Experiments in Representation",
                 4,
                 false,
                 false,
                 false,
                 {{AO, "Output", 0, 0, 0},
                  {AI, "Intput", 0, 0, 0},
                  {CI, "Mantissa", 355, 0, 23},
                  {CI, "Exponent", 355, 1, 8}}});
    return t;
  }();
  return all;
}

// Runs its test body once for each row of the table, so a failure names the type concerned and
// does not hide the others.
class DescriptorTable : public ::testing::TestWithParam<Type> {};

TEST_P(DescriptorTable, FieldsPortsAndHints) {
  const Type &t = GetParam();
  host::Library lib(t.library);
  const LADSPA_Descriptor *d = lib.descriptor(t.index);
  // Stops this case at once, because the lines below read through the pointer.
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->UniqueID, t.id);
  EXPECT_STREQ(d->Label, t.label);
  EXPECT_STREQ(d->Name, t.name);
  EXPECT_EQ(d->Properties, t.properties);
  EXPECT_NE(d->Maker, nullptr);
  EXPECT_NE(d->Copyright, nullptr);
  EXPECT_NE(d->instantiate, nullptr);
  EXPECT_NE(d->connect_port, nullptr);
  EXPECT_NE(d->run, nullptr);
  EXPECT_NE(d->cleanup, nullptr);
  // Comparing presence with the flag fails both when an expected callback is missing and when an
  // unexpected one is set.
  EXPECT_EQ(d->activate != nullptr, t.activate);
  EXPECT_EQ(d->run_adding != nullptr, t.run_adding);
  EXPECT_EQ(d->set_run_adding_gain != nullptr, t.run_adding);
  EXPECT_EQ(d->deactivate != nullptr, t.deactivate);
  // Must end the test on a mismatch: the loop indexes t.ports by the library's port count and
  // would otherwise read past its end.
  ASSERT_EQ(d->PortCount, t.ports.size());
  for (unsigned long p = 0; p < d->PortCount; ++p) {
    SCOPED_TRACE(t.ports[p].name);
    EXPECT_EQ(d->PortDescriptors[p], t.ports[p].kind);
    EXPECT_STREQ(d->PortNames[p], t.ports[p].name);
    const LADSPA_PortRangeHint &h = d->PortRangeHints[p];
    EXPECT_EQ(h.HintDescriptor, t.ports[p].hint);
    // A bound has meaning in LADSPA only when its flag is set, so each side is tested separately.
    // With hint 65 only the lower value is compared.
    if (LADSPA_IS_HINT_BOUNDED_BELOW(h.HintDescriptor)) {
      EXPECT_FLOAT_EQ(h.LowerBound, t.ports[p].lower);
    }
    if (LADSPA_IS_HINT_BOUNDED_ABOVE(h.HintDescriptor)) {
      EXPECT_FLOAT_EQ(h.UpperBound, t.ports[p].upper);
    }
  }
  // Label and name texts never contain a space in the label.
  EXPECT_EQ(std::string(d->Label).find(' '), std::string::npos);
}

// Builds the test name suffix from the label. GoogleTest needs these to be unique and free of
// special characters, so two labels that become equal after the replacement would clash. The cast
// keeps isalnum defined for negative char values.
std::string type_name(const ::testing::TestParamInfo<Type> &info) {
  std::string s = info.param.label;
  for (char &c : s)
    if (!isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, DescriptorTable, ::testing::ValuesIn(types()), type_name);

// Every library returns null past its last type, including the largest
// 32-bit and 64-bit indices.
TEST(LadspaDescriptor, NullPastLastType) {
  // Finds the number of types per library as its highest index plus one: rows 0 and 1 of muexpa
  // give 2.
  std::map<std::string, unsigned long> count;
  for (const Type &t : types())
    count[t.library] = std::max(count[t.library], t.index + 1);
  // Guards the table itself: a library dropped from it would otherwise go untested without notice.
  // Adding a library means raising this number.
  ASSERT_EQ(count.size(), 26u);
  for (const auto &[library, n] : count) {
    SCOPED_TRACE(library);
    host::Library lib(library);
    for (unsigned long i = 0; i < n; ++i)
      EXPECT_NE(lib.descriptor(i), nullptr);
    // The filter keeps the fixed values from being tested as past the end in a library that has
    // more types. For n = 1 the value 2 occurs twice, which is harmless.
    for (unsigned long i : {n, n + 1, 2ul, 100ul, 0xFFFFFFFFul, ~0ul})
      if (i >= n) {
        EXPECT_EQ(lib.descriptor(i), nullptr) << i;
      }
  }
}

// The record as laid out here: the published structure of the interface
// header with this machine's own widths.
TEST(LadspaDescriptor, RecordLayout) {
  // These figures assume 8-byte pointers and unsigned long. The int Properties at offset 16 is
  // padded to 8 bytes, so PortCount, the seventh field, lands at 48. A platform with other widths
  // would need other numbers.
  EXPECT_EQ(offsetof(LADSPA_Descriptor, UniqueID), 0u);
  EXPECT_EQ(offsetof(LADSPA_Descriptor, PortCount), 48u);
  EXPECT_EQ(offsetof(LADSPA_Descriptor, instantiate), 88u);
  EXPECT_EQ(offsetof(LADSPA_Descriptor, cleanup), 144u);
  EXPECT_EQ(sizeof(LADSPA_Descriptor), 152u);
  EXPECT_EQ(sizeof(LADSPA_PortRangeHint), 12u);
}

// Unloading releases what loading built, and loading again gives equal
// descriptors (AddressSanitizer's leak check covers the release).
TEST(LadspaDescriptor, ReloadGivesEqualDescriptors) {
  // A selection of libraries with one and with two types, not the whole table.
  for (const char *library : {"muexpa", "muenvo", "muglida", "murata", "muzelo_3893", "mugrada-ladspa", "muhissa"}) {
    SCOPED_TRACE(library);
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
      // lib lives for one round only, so the second round loads the library afresh.
      host::Library lib(library);
      std::vector<std::string> seen;
      // Relies on the null past the last type to end the loop, so no count is needed.
      for (unsigned long i = 0; const LADSPA_Descriptor *d = lib.descriptor(i); ++i) {
        // Copies everything into a string because the descriptor's own texts must not be used once
        // the library is gone. The numeric port bounds are not part of the comparison.
        std::string s = std::to_string(d->UniqueID) + d->Label + d->Name + std::to_string(d->PortCount);
        for (unsigned long p = 0; p < d->PortCount; ++p)
          s += std::string("|") + d->PortNames[p] + std::to_string(d->PortDescriptors[p]) +
               std::to_string(d->PortRangeHints[p].HintDescriptor);
        seen.push_back(s);
      }
      if (round == 0)
        first = seen;
      else
        EXPECT_EQ(seen, first);
    }
  }
}

// Two libraries share the ID 2670; a host tells them apart by label.
TEST(LadspaDescriptor, SharedIdTellsApartByLabel) {
  // Both libraries stay loaded while their labels are gathered. mumagna also holds a type with ID
  // 2669, which the filter leaves out.
  host::Library mesh("mudrumra"), abs("mumagna");
  std::set<std::string> labels;
  for (const host::Library *lib : {&mesh, &abs})
    for (unsigned long i = 0; const LADSPA_Descriptor *d = lib->descriptor(i); ++i)
      if (d->UniqueID == 2670)
        labels.insert(d->Label);
  EXPECT_EQ(labels, (std::set<std::string>{"wg_mesh_cr", "signal_abs_ar"}));
}

// The exported descriptor variables hold what ladspa_descriptor returns.
TEST(LadspaDescriptor, ExportedDescriptorVariables) {
  // One exported variable, and the index whose descriptor it must match. For an array, index picks
  // the element to compare.
  struct Export {
    const char *library, *symbol;
    unsigned long index;
    bool array; // a pointer to an array of descriptor pointers
  };
  // For the array exports one element is checked, so slide_descriptors is tested at 1 but not at
  // 0.
  const Export exports[] = {
      {"muexpa", "power_cr_desc", 0, false},         {"muexpa", "power_ar_desc", 1, false},
      {"mujudga", "comp_ac_desc", 0, false},         {"mujudga", "comp_aa_desc", 1, false},
      {"yuselka", "MUX_cr_desc", 0, false},          {"yuselka", "MUX_ar_desc", 1, false},
      {"mumagna", "signal_abs_cr_desc", 0, false},   {"mumagna", "signal_abs_ar_desc", 1, false},
      {"muscala", "range_trans_cr_desc", 0, false},  {"muscala", "range_trans_ar_desc", 1, false},
      {"mublenda", "xfade_descriptor", 0, false},    {"mupitcha", "hz_voct_cr_desc", 0, false},
      {"mupitcha", "hz_voct_ar_desc", 1, false},     {"muchanca", "prob_switch_cr_desc", 0, false},
      {"muchanca", "prob_switch_ar_desc", 1, false}, {"mufreza", "SH_cr_desc", 0, false},
      {"mufreza", "SH_ar_desc", 1, false},           {"muvowla", "formant_vc_desc", 0, false},
      {"mudrumra", "wg_mesh_cr_desc", 0, false},     {"yugrain", "masher_desc", 0, false},
      {"muenvo", "dahdsr_descriptors", 0, true},     {"muenvi", "dahdsr_descriptors", 0, true},
      {"muglida", "slide_descriptors", 1, true},     {"murata", "slim_descriptors", 1, true},
  };
  for (const Export &e : exports) {
    SCOPED_TRACE(e.symbol);
    host::Library lib(e.library);
    void *var = lib.symbol(e.symbol);
    ASSERT_NE(var, nullptr);
    // The symbol lookup yields the address of the variable, not its value, so one dereference
    // comes first. A plain export then gives the descriptor, while an array export gives a pointer
    // that still has to be indexed.
    const LADSPA_Descriptor *d =
        e.array ? (*static_cast<LADSPA_Descriptor ***>(var))[e.index] : *static_cast<LADSPA_Descriptor **>(var);
    // Compares addresses, so an equal copy of the descriptor would not pass.
    EXPECT_EQ(d, lib.descriptor(e.index));
  }
}

// Libraries that export the same callback names keep calling their own.
TEST(LadspaDescriptor, SameNamedExportsStayApart) {
  // RTLD_GLOBAL offers the first library's symbols to those loaded later, so a reference by name
  // in the second could bind to the first's function. The load order matters: muenvi is the one at
  // risk and is checked below.
  host::Library exp("muenvo", RTLD_NOW | RTLD_GLOBAL), lin("muenvi", RTLD_NOW | RTLD_GLOBAL);
  EXPECT_NE(exp.descriptor(0)->run, lin.descriptor(0)->run);
  // The descriptor must hold the run callback that muenvi itself exports under this name, which
  // being different from muenvo's alone would not prove.
  EXPECT_EQ(reinterpret_cast<void *>(lin.descriptor(0)->run), lin.symbol("runDahdsr_Control"));
}

} // namespace
