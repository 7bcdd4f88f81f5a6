// CColorMathModule: the colour-maths module a display calibrator keeps for its display. It
// holds a name (the display's PnP id) that nothing else reads; each GPU vendor has its own
// class of it.
#pragma once

#include <string>

class CColorMathModule {
 public:
  CColorMathModule() = default;
  CColorMathModule(const CColorMathModule&) = delete;
  CColorMathModule& operator=(const CColorMathModule&) = delete;
  virtual ~CColorMathModule();

  virtual void SetName(std::string name);

  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
};

class CNVidiaColorMathModule : public CColorMathModule {};
class CIntelColorMathModule : public CColorMathModule {};
class CATIColorMathModule : public CColorMathModule {};
