unit Pricing;

{ Prices, discounts and the sales tax of the shop. }

interface

const
  SalesTax = 0.16;

type
  TDiscount = record
    MinAmount: Currency;
    Percent: Integer;
  end;

function NetPrice(Gross: Currency): Currency;
procedure AddDiscount(const Discount: TDiscount);

implementation

var
  Discounts: array[1..8] of TDiscount;
  DiscountCount: Integer;

function NetPrice(Gross: Currency): Currency;
var
  I: Integer;
begin
  Result := Gross;
  for I := DiscountCount downto 1 do
    if Gross >= Discounts[I].MinAmount then
    begin
      Result := Gross * (100 - Discounts[I].Percent) / 100;
      Exit;
    end;
end;

procedure AddDiscount(const Discount: TDiscount);
begin
  if DiscountCount < High(Discounts) then
  begin
    Inc(DiscountCount);
    Discounts[DiscountCount] := Discount;
  end;
end;

(* The shop starts without discounts. *)
initialization
  DiscountCount := 0;
end.
