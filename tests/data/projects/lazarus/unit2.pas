unit Unit2;

interface

const
  Answer = 42;

implementation

procedure Nothing;
begin
end;

end.
